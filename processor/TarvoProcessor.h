#pragma once

#include <JuceHeader.h>

#include "base/HostIdentity.h"
#include "engine/Engine.h"
#include "processor/HostStateCalls.h"
#include "processor/ParameterWriter.h"
#include "presets/PresetMeta.h"
#include "processor/AutoLevelSet.h"
#include "processor/BypassCrossfade.h"
#include "processor/CheckedStateRestore.h"
#include "processor/ComparisonSlots.h"
#include "processor/HostEchoGuard.h"
#include "processor/MessageThreadCall.h"
#include "processor/MessageThreadWake.h"
#include "processor/MidiLearn.h"
#include "processor/ParameterHandles.h"
#include "processor/ParameterLinks.h"
#include "processor/PresetManager.h"
#include "processor/SessionSettings.h"
#include "processor/SilenceSleep.h"
#include "processor/SlotTrees.h"
#include "processor/ThreadMark.h"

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
// parameters (vuCalibration, meterMode, uiScale ...) are members through tarvo::SessionSettings;
// what the host says it is, through tarvo::HostIdentity (the format wrapper tells it).
class TarvoProcessor : public juce::AudioProcessor,
                       private juce::Timer,
                       private juce::AudioProcessorListener,
                       public tarvo::CheckedStateRestore,
                       public tarvo::SessionSettings,
                       public tarvo::HostStateCalls,
                       public tarvo::ParameterWriter,
                       public tarvo::HostIdentity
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
    int getCurrentProgram() override { return presetManager.requestedProgram(); }
    void setCurrentProgram (int program) override { presetManager.selectProgram (program); }
    const juce::String getProgramName (int program) override { return presetManager.programName (program); }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;
    // setStateInformation that tells whether the state was read and applied.
    bool restoreState (const void* data, int sizeInBytes) override;
    // The VST3 wrapper's whole state call (host's thread): no writer of the message thread runs inside it.
    void hostStateCallBegins() override;
    bool hostStateCallRestoredState() override;
    void hostStateCallEnds() override;
    void hostWritesFoundBy (HostWriteQuery) override;
    bool writesValuesAsAWhole() const noexcept override { return wholeSetWriter.isThisThread(); }
    int wholeSetsWritten() const noexcept override { return wholeSetCount.load(); }
    void hostChoosesProgram (int program) override { presetManager.loadProgramNow (program); }
    void hostCallChangedValues (double sampleRate) override;

    bool isBusesLayoutSupported (const BusesLayout&) const override;

    // Closes the undo transaction that holds the latest parameter changes (message thread only).
    void beginUndoStep() override;
    void writeAsOneUndoStep (const std::function<void()>& writes) override;
    void writeAsAWholeForHost (const std::function<void()>& writes) override;

    // The one way the processor itself writes a parameter: on the message thread as a complete
    // gesture, or inside a whole set (writeAsAWholeForHost, on the thread writing it) without one,
    // with the plain value clamped and snapped to the range. A value approximately equal to the
    // current one, an unknown id, a non-finite value or a call from any other thread writes
    // nothing. Returns whether the parameter was written.
    bool setPlainValue (const juce::String& id, float plainValue) override;
    bool writesOnThisThread() const override;

    // Parameter links (processor/ParameterLinks.h), message thread only.
    void updateUnitLinkTracking() { parameterLinks.updateUnitLinkTracking(); }
    // At once, unless the call comes from inside a host's own write (the editor follows the value
    // the host sets): there the wrapper would drop the split's values and send only their gestures,
    // so the timer's next tick makes it.
    void syncStereoEdit();
    void mergeStereoSplit (int keptSide) { parameterLinks.mergeStereoSplit (keptSide); }

    // Everything the engine needs of the parameters and settings, as one value record. Audio
    // thread, prepareToPlay, and the latency report (a host's thread at the end of its call, the
    // timer); no allocation, no lock. A non-finite parameter value reads as the parameter's
    // default.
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

    // A "SLOT" tree of the live parameter values (processor/SlotTrees.h).
    juce::ValueTree captureSlotTree (const juce::ValueTree& reference) const { return tarvo::captureSlotTree (*this, reference); }

    // Comparison slots A..D (processor/ComparisonSlots.h), message thread only.
    void selectSlot (int slotIndex) { comparisonSlots.select (slotIndex); } // clamped to 0..3
    void copySlotAToB() { comparisonSlots.copyAToB(); }
    int getActiveSlot() const { return comparisonSlots.activeSlotIndex(); }

    // Automatic level set (processor/AutoLevelSet.h), message thread only, apart from headroomReferenceDb.
    void beginAutoSet() { autoLevelSet.begin(); }
    void cancelAutoSet() { autoLevelSet.cancel(); }
    bool isAutoSetMeasuring() const { return autoLevelSet.isMeasuring(); }
    float headroomReferenceDb (int unit) const { return autoLevelSet.headroomReferenceDb (unit); }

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
    std::atomic<float> peakHold { 0.0f }; // linear; the editor takes it with an exchange against 0

private:
    tarvo::MidiLearn midiLearn { *this }; // the 128-entry controller map (MidiLearn.h)

public:
    std::atomic<float> rmsLevel { 0.0f };      // the last block's output RMS, linear
    std::atomic<float> grDb { 0.0f };          // unit-1 gain reduction, positive dB
    std::atomic<bool> bypassActive { false }; // the host bypasses us

    // What the editor shows live (meters, lamps, the active slot) may have changed. Any thread, the
    // audio thread included: one atomic exchange, and on the first request after
    // liveViewShown() one eventfd write that runs onLiveViewChange on the message thread. The
    // audio thread asks only for blocks whose meters read above rest, or when the host's bypass
    // switches, so a silent or idle instance never wakes its editor.
    void wakeLiveView() noexcept { liveViewWake.request(); }
    // Message thread: the editor has shown every change so far; the next request wakes it again.
    void liveViewShown() noexcept { liveViewWake.release(); }
    // Message thread: the open editor's clock; empty while no editor is open (a wake then does
    // nothing and leaves the request standing, so a closed editor is never woken again).
    std::function<void()> onLiveViewChange;

private:
    // The audio thread found the engine's latency other than the host's: the timer looks at the
    // latency the values imply (a host's thread may have reported it already, before the block).
    std::atomic<bool> latencyCheckDue { false };
    std::atomic<int> reportedLatency { 0 }; // samples, the last latency given to the host
    std::atomic<double> setUpSampleRate { 0.0 }; // Hz, the rate the host set up or prepared; 0 = none yet
    // Keeps the latency's writers apart: prepareToPlay and the end of a host's call on the host's
    // thread, which report at once, and the timer's applyPendingLatency on the message thread,
    // which only tries it and leaves a busy tick's report to the next. Held across JUCE's
    // setLatencySamples and nothing else.
    juce::CriticalSection latencyReportLock;

    tarvo::BypassCrossfade bypassFade;

    tarvo::SilenceSleep silenceSleep;

    // The side chain of the block, copied before the main channels are fixed up: with mono in and
    // stereo out, the host shares one buffer channel between output 1 and the side chain's first
    // channel. 2 channels x the prepared block size.
    juce::AudioBuffer<float> sidechainCopy;

    tarvo::Engine engine;

    tarvo::ParameterHandles rawParameters;
    tarvo::ParameterValues parameterDefaults; // plain; what a non-finite parameter value reads as

    tarvo::ParameterLinks parameterLinks { *this };
    tarvo::AutoLevelSet autoLevelSet { *this, engine, rawParameters };

    // Guards restoredState, which the host's state calls share with the message thread. Never taken
    // on the audio thread, and held only while it is touched: never across parameter writes or host
    // calls. restoredState is replaced whole, never edited in place. (The preset manager and the
    // comparison slots guard their own members.)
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
    // The thread writing values as a whole: a restore, a preset or slot, a program the host chose
    // (one at a time: each holds parameterWritersLock). Their writes are no values of the plug-in's
    // own.
    tarvo::ThreadMark wholeSetWriter;
    std::atomic<bool> restoredInHostStateCall { false };
    std::atomic<int> wholeSetCount { 0 }; // the wrappers ask through updateHostDisplay
    void tellHostEveryValue();

    // The plug-in's own values a host may still send back after a restore (VST3 only: the CLAP
    // adapter drops its queued values on a load instead).
    tarvo::HostEchoGuard hostEchoes { static_cast<int> (getParameters().size()) };
    void noteHostValue (int index, float value);
    void armHostEchoGuards();
    void tellHostOfPutBackValues();
    std::atomic<HostWriteQuery> isHostWrite { nullptr };

    juce::ValueTree restoredState;
    juce::ValueTree initialDocument; // the parameter state's tree as built: the layout a new instance saves

    tarvo::PresetManager presetManager { parameters, *this, parameterWritersLock };

    tarvo::ComparisonSlots comparisonSlots { *this, *this, engine.loudnessDb, levelMatchAB };

    static BusesProperties makeBuses();

    // Audio road (audio thread).
    void renderBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&);
    void renderBypassTransition (juce::AudioBuffer<float>&, juce::MidiBuffer&, float target);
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
    // Timer work may change what the editor shows (a slot switch, restored settings): it wakes both.
    void wakeTimer() noexcept override
    {
        timerWake.request();
        wakeLiveView();
    }
    bool timerHasWork() const;
    void stopTimerIfIdle();

    // Any thread, the audio thread included (host automation): the next tick checks the links.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;

    // Timer steps, in the order the timer runs them.
    void applyMidiCcValues();
    void applyPendingLatency();
    // Gives the host a latency that differs from the one it has; the caller holds latencyReportLock.
    bool reportLatency (int latency);
    // Gives the host the latency the values imply at the rate it set up, and logs it once; the
    // timer only tries (returns false when the lock was busy).
    enum class LatencyLock { wait, onlyTry };
    bool reportLatencyTheValuesImply (LatencyLock);

    float plainValueOf (const juce::String& id) const override;

    friend struct TarvoProcessorTestAccess; // the unit tests look at the audio road's private state

    // Audio thread: stores the block's controller values for applyMidiCcValues and completes a
    // waiting MIDI learn. Lock- and allocation-free.
    void captureMidiControllers (const juce::MidiBuffer&) noexcept;

    // Message thread: the history starts from the restored values. A restore on another thread
    // hands this over, so the undo history is never used from two threads.
    void startUndoHistoryAfterRestore();
    tarvo::MessageThreadCall finishRestoreOnMessageThread { [this] { startUndoHistoryAfterRestore(); } };
    // A whole set written on a host's thread (its program) becomes one undo step there.
    tarvo::MessageThreadCall closeUndoStepOnMessageThread { [this] { beginUndoStep(); } };
    std::atomic<bool> parametersChanged { true }; // a new instance checks its links once
    static constexpr int timerIntervalMs = 33;
    tarvo::MessageThreadWake timerWake { [this] { if (! isTimerRunning()) startTimer (timerIntervalMs); } };
    tarvo::MessageThreadWake liveViewWake { [this] { if (onLiveViewChange != nullptr) onLiveViewChange(); } };
    // Audio thread: the block's meters, and a wake of the editor when they read above rest.
    void publishMeters (float gainReductionDb, float outputRms, float outputPeak) noexcept;
    void noteHostBypass (bool bypassed) noexcept;
    void timerSteps();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoProcessor)
};
