#pragma once

#include <JuceHeader.h>

#include "engine/Engine.h"
#include "processor/HostStateCalls.h"
#include "processor/ParameterWriter.h"
#include "presets/PresetMeta.h"
#include "processor/CheckedStateRestore.h"
#include "processor/HostEchoGuard.h"
#include "processor/MessageThreadCall.h"
#include "processor/MessageThreadWake.h"
#include "processor/MidiLearn.h"
#include "processor/ParameterHandles.h"
#include "processor/PresetManager.h"
#include "processor/SessionSettings.h"
#include "processor/SilenceSleep.h"

#include <atomic>
#include <vector>

namespace tarvo
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
}

// The plug-in's audio processor: one per plug-in instance, created by the format wrapper through
// createPluginFilter. Audio thread: prepareToPlay / processBlock / processBlockBypassed; the host's
// state and parameter calls on any thread; everything else runs on the message thread. Values
// shared between the threads are atomics. The settings kept with the session that are no
// parameters (vuCalibration, meterMode, uiScale ...) are members through tarvo::SessionSettings.
class TarvoProcessor : public juce::AudioProcessor,
                       private juce::Timer,
                       private juce::AudioProcessorListener,
                       public tarvo::CheckedStateRestore,
                       public tarvo::SessionSettings,
                       public tarvo::HostStateCalls,
                       public tarvo::ParameterWriter
{
public:
    TarvoProcessor();
    ~TarvoProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlockBypassed;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    // Host programs: the preset manager's (PresetManager.h).
    int getNumPrograms() override { return presetManager.numPrograms(); }
    int getCurrentProgram() override { return presetManager.currentProgram(); }
    void setCurrentProgram (int program) override { presetManager.selectProgram (program); }
    const juce::String getProgramName (int program) override { return presetManager.programName (program); }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    // setStateInformation that tells whether the state was read and applied.
    bool restoreState (const void* data, int sizeInBytes) override;
    // The VST3 wrapper's whole state call (host's thread): no writer of the message thread runs inside it.
    void hostStateCallBegins() override;
    void hostStateCallEnds() override;

    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // Closes the undo transaction that holds the latest parameter changes (message thread only).
    void beginUndoStep() override;

    // The one way the processor itself writes a parameter: on the message thread, as a complete
    // gesture, with the plain value clamped and snapped to the range. A value approximately equal
    // to the current one, an unknown id, a non-finite value or a call from another thread writes
    // nothing. Returns whether the parameter was written.
    bool setPlainValue (const juce::String& id, float plainValue) override;

    // Parameter links (ParameterLinks.cpp), message thread only. The timer runs the unit-link
    // tracking and the stereo-edit sync on every tick; the editor also calls the sync at once when
    // Stereo Edit goes to a single side, and the merge when its selector goes back to Both with the
    // side it showed before (0 L / Mid, 2 R / Side).
    void updateUnitLinkTracking();
    void syncStereoEdit();
    void mergeStereoSplit (int keptSide);

    // VU calibration choice 0..4; anything outside is clamped.
    void setVuCalibration (int index);

    // Everything the engine needs of the parameters and settings, as one value record. Audio
    // thread (and prepareToPlay); no allocation, no lock. A non-finite parameter value reads as the
    // parameter's default.
    tarvo::EngineSettings makeEngineSettings() const;

    // The presets of this instance: user presets, preset files, the current preset (PresetManager.h).
    tarvo::PresetManager& presets() noexcept { return presetManager; }
    const tarvo::PresetManager& presets() const noexcept { return presetManager; }
    // Writes every parameter the tree names (plain values) as one undo step.
    void applyPresetTree (const juce::ValueTree& tree) override;

    // The serial number of the unit this instance models (2020 is shown and modelled as 1967).
    int currentUnitSerial() const;
    // "new-instance.txt" beside the presets folder: "0412" makes new instances unit 412, anything
    // else (or no file) gives them a random unit.
    static juce::File newInstanceFile();
    static bool newInstancesUseRandomSerial();
    static void setNewInstancesUseRandomSerial (bool random);

    // Diagnostics (SupportReport.cpp), message thread. The support report of this instance, with
    // its live unit serial, voicing and plug-in format filled in; the format is "VST3" or "CLAP".
    juce::String systemInfoText() const;
    juce::String wrapperName() const;

    // MIDI learn (message thread). The next controller message binds the learned parameter.
    void startMidiLearn (const juce::String& parameterId);
    juce::String getMidiLearnParameterId() const;
    int findMidiCc (const juce::String& parameterId) const; // lowest controller, -1 = none
    void clearMidiMapping (const juce::String& parameterId);
    void clearMidiMappings();
    void applyMidiTemplate (int firstCc); // eight main controls on firstCc .. firstCc + 7
    std::vector<tarvo::MidiMapping> getMidiMappings() const;

    // A "SLOT" tree of the live parameter values. Values within 1e-6 of the reference's keep the
    // reference's text; the others are converted afresh.
    juce::ValueTree captureSlotTree (const juce::ValueTree& reference) const;

    // Comparison slots A..D (ComparisonSlots.cpp), message thread only. A switch stores the live
    // settings into the slot being left and recalls the other one as one undo step; an empty slot
    // starts as a copy of the live settings. With levelMatchAB on, the new slot's trim is corrected
    // half a second later towards the loudness heard before the switch.
    void selectSlot (int slotIndex); // clamped to 0..3
    void copySlotAToB();
    int getActiveSlot() const { return activeSlot.load (std::memory_order_relaxed); }

    // Automatic level set (AutoLevelSet.cpp), message thread only. The engine measures the input
    // level (3 s), the timer sets "input" from it, then the engine measures the loudness change
    // (3 s) and the timer moves the output level(s) by it. Cancel puts the three levels back.
    void beginAutoSet();
    void cancelAutoSet();
    // A level set is waiting for the engine (the AUTO button then cancels instead of starting).
    bool isAutoSetMeasuring() const;
    // The level, dBFS, that the input is set to reach: the headroom parameter, or the era's own
    // reference when Headroom Auto is on. unit 2 reads era2, any other value unit 1's era.
    float headroomReferenceDb (int unit) const;

    // Unit 2's gain reduction for its meter, positive dB, as the audio thread last published it.
    float unit2GainReductionDb() const { return engine.gainReduction2MeterDb.load (std::memory_order_relaxed); }

    // Members in construction order. The settings members are written by the editor and the state
    // restore and read by the audio thread.
    juce::ChangeBroadcaster midiMapChangeBroadcaster;
    // The undo history and the parameter state's tree (parameters.state) are used on the message
    // thread only: gesture ends, the parameter state's own flush, undo and redo, and the history's
    // fresh start after a restore all run there. A host's save and restore on another thread never
    // touch them: the save writes its document from a copy of the tree's layout and the parameters'
    // atomic values, and the restore hands the history's fresh start to the message thread.
    juce::UndoManager undoManager { 1, 100 }; // any size per action, keeps the last 100 transactions
    bool applyingState = false; // set while the processor writes many parameters: their gesture ends open no undo step
    juce::AudioProcessorValueTreeState parameters;
    float autoSetSaved[3] {}; // input, output, output2 before an automatic level set
    std::atomic<float> peakHold { 0.0f }; // linear; the editor takes it with an exchange against 0

private:
    tarvo::MidiLearn midiLearn { *this }; // the 128-entry controller map (MidiLearn.h)

public:
    std::atomic<float> rmsLevel { 0.0f };      // the last block's output RMS, linear
    std::atomic<float> grDb { 0.0f };          // unit-1 gain reduction, positive dB
    std::atomic<bool> bypassActive { false }; // the host bypasses us

private:
    std::atomic<int> pendingLatency { -1 }; // samples, the audio thread's latest latency (every block) for the timer; -1 = none yet
    std::atomic<int> reportedLatency { 0 }; // samples, the last latency given to the host (timer and prepare only)

    juce::AudioBuffer<float> bypassRing;
    int bypassWritePos = 0;
    float bypassMix = 0.0f;  // 0 processed .. 1 dry
    float bypassStep = 1.0f; // per sample
    bool bypassArmed = false;

    tarvo::SilenceSleep silenceSleep;

    // The side chain of the block, copied before the main channels are fixed up: with mono in and
    // stereo out, the host shares one buffer channel between output 1 and the side chain's first
    // channel. 2 channels x the prepared block size.
    juce::AudioBuffer<float> sidechainCopy;

    tarvo::Engine engine;

    tarvo::ParameterHandles rawParameters;
    tarvo::ParameterValues parameterDefaults; // plain; what a non-finite parameter value reads as

    std::atomic<bool> unit2Seeded { false };
    std::atomic<int> lastDualUnit { 0 }; // dualUnit index seen by the previous timer tick; a restore sets it too

    // Guards the slot trees and restoredState, which the host's state calls share with the
    // message thread. Never taken on the audio thread, and
    // held only while those members are touched: never across parameter writes or host calls.
    // Slot trees and restoredState are replaced whole, never edited in place.
    mutable juce::CriticalSection stateLock;

    // Orders whole parameter writers against each other: a host's restore or save (any thread) and
    // the message thread's own writers (the timer's steps, a deferred program change). The timer
    // only tries it and skips a tick while a restore runs, so nothing it computed from the values
    // before the restore lands after it. Taken before any parameter's listener lock and the
    // parameter state's lock, never while holding one; never on the audio thread.
    juce::CriticalSection parameterWritersLock;

    // Host restores, and the VST3 wrapper's state calls around them, begun and not yet ended, on any
    // thread. While one is pending the timer starts no tick and a running tick stops before its next
    // step, so the restore waits for one step at most.
    std::atomic<int> restoresPending { 0 };
    bool restorePending() const { return restoresPending.load() > 0; }

    // The plug-in's own values a host may still send back after a restore (VST3 only: the CLAP
    // adapter drops its queued values on a load instead).
    tarvo::HostEchoGuard hostEchoes { static_cast<int> (getParameters().size()) };
    void noteHostValue (int index, float value);
    void armHostEchoGuards();
    void announceRestoredValues();

    static constexpr int numSlots = 4;
    juce::ValueTree slotTrees[numSlots];
    std::atomic<float> trimDb[numSlots] {};
    std::atomic<int> activeSlot { 0 };
    juce::ValueTree restoredState;
    juce::ValueTree initialDocument; // the parameter state's tree as built: the layout a new instance saves

    tarvo::PresetManager presetManager { parameters, *this, parameterWritersLock };

    float keptLoudnessDb = -100.0f;
    std::atomic<double> levelMatchDeadlineMs { 0.0 }; // millisecond counter; 0 = none pending. A restore on any thread disarms it.

    static BusesProperties makeBuses();

    // Audio road (audio thread).
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void renderBypassTransition (juce::AudioBuffer<float>&, juce::MidiBuffer&, float target);
    void processDryDelay (juce::AudioBuffer<float>&, bool dryOut);
    int bypassDelaySamples() const;
    int transitionPieceLength() const;
    int renderPieceLength() const;
    int copySidechain (const juce::AudioBuffer<float>&);
    void raisePeakHold (float peak);

    void chooseInstanceSerial();

    // The 33 ms timer runs only while it has work: a latency the host has not been told, MIDI
    // controller values or a learned mapping, a running level set, a pending level-match trim, or a
    // parameter change the links have not seen. Whoever makes the work calls wakeTimer (any thread,
    // the audio thread included: it only sets a flag and, on the first request, writes an eventfd);
    // the timer stops itself on the first tick that finds nothing left.
    void timerCallback() override;
    void wakeTimer() noexcept override { timerWake.request(); }
    bool timerHasWork() const;
    void stopTimerIfIdle();

    // Any thread, the audio thread included (host automation): the next tick checks the links.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;

    // Timer steps, in the order the timer runs them.
    void applyMidiCcValues();
    void applyPendingLatency();
    bool applyAutoHeadroomResult(); // true when a measured level was taken and used
    bool applyAutoGainResult();     // true when a loudness offset was taken
    void applyLevelMatchTrim();

    void seedUnit2FromUnit1();
    bool copyPlainValue (const juce::String& targetId, const juce::String& sourceId);
    float plainValueOf (const juce::String& id) const override;

    friend struct TarvoProcessorTestAccess; // the unit tests look at the audio road's private state

    // Audio thread: stores the block's controller values for applyMidiCcValues and completes a
    // waiting MIDI learn. Lock- and allocation-free.
    void captureMidiControllers (const juce::MidiBuffer&) noexcept;

    // Message thread: the history starts from the restored values. A restore on another thread
    // hands this over, so the undo history is never used from two threads.
    void startUndoHistoryAfterRestore();
    tarvo::MessageThreadCall finishRestoreOnMessageThread { [this] { startUndoHistoryAfterRestore(); } };
    std::atomic<bool> parametersChanged { true }; // a new instance checks its links once
    static constexpr int timerIntervalMs = 33;
    tarvo::MessageThreadWake timerWake { [this] { if (! isTimerRunning()) startTimer (timerIntervalMs); } };
    void timerSteps();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoProcessor)
};
