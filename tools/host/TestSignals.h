#pragma once

#include <JuceHeader.h>

namespace tarvo::host
{
// The renderer's built-in programme: drum-like transients over a sustained tone, stereo.
juce::AudioBuffer<float> makeDefaultSignal (double sampleRate, double seconds = 4.0);

juce::AudioBuffer<float> readWav (const juce::File&, double& sampleRate, juce::String& error);
bool writeWav (const juce::File&, const juce::AudioBuffer<float>&, double sampleRate, juce::String& error);

struct Levels
{
    float peakDb = -100.0f;
    float rmsDb = -100.0f;
};
Levels measureLevels (const juce::AudioBuffer<float>&);
} // namespace tarvo::host
