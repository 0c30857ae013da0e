/*
 * Every override either does nothing or returns a fixed value: no audio, no MIDI, no editor, one
 * program and an empty state. What such a processor holds is only what the base
 * juce::AudioProcessor keeps, such as its parameters and buses.
 */
#pragma once

#include <JuceHeader.h>

namespace tarvo::host
{
// A juce::AudioProcessor that does nothing, for probes that need only parameters, buses or a
// record of the calls that reach them.
class BareProcessor : public juce::AudioProcessor
{
public:
    using juce::AudioProcessor::AudioProcessor;

    const juce::String getName() const override { return "probe"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};
} // namespace tarvo::host
