#pragma once

#include <JuceHeader.h>

#include <atomic>

namespace tarvo
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
}

// The plug-in's audio processor: one per plug-in instance, created by the format wrapper through
// createPluginFilter. Audio thread: prepareToPlay / processBlock / processBlockBypassed; everything
// else runs on the message thread.
class TarvoProcessor : public juce::AudioProcessor,
                       private juce::Timer,
                       private juce::AsyncUpdater,
                       private juce::AudioProcessorListener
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

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock&) override;
    void setStateInformation (const void*, int) override;

    bool isBusesLayoutSupported (const BusesLayout&) const override;

    void beginUndoStep();

    juce::ChangeBroadcaster presetChangeBroadcaster;
    juce::ChangeBroadcaster midiMapChangeBroadcaster;
    std::atomic<int> pendingProgram { -1 };
    juce::UndoManager undoManager { 1, 100 };
    bool applyingState = false;
    juce::AudioProcessorValueTreeState parameters;

    std::atomic<bool> tooltips { true };
    std::atomic<float> uiScale { 1.0f };
    std::atomic<bool> advancedOpen { false };
    std::atomic<bool> bypassActive { false };
    std::atomic<int> pendingLatency { -1 };

private:
    static BusesProperties makeBuses();
    void timerCallback() override;
    void handleAsyncUpdate() override;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const juce::AudioProcessorListener::ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override;

    void applyPendingLatency();
    void updateUnitLinkTracking();

    int lastDualUnit = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvoProcessor)
};
