#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// True when channels 0..numChannels-1 hold nothing but exact zeros (a buffer marked clear counts as
// silent; channels the buffer does not have are ignored). No level threshold: the engine may only
// sleep on true digital silence.
bool isSilent (const juce::AudioBuffer<float>&, int numChannels);

// Silent input the processor needs before the engine may sleep: one second of samples at the
// host rate, and never fewer than 20000 samples.
juce::int64 sleepAfterSilentInputSamples (double sampleRate);

// Silent output needed as well before the first sleep: half a second of samples.
juce::int64 sleepAfterSilentOutputSamples (double sampleRate);
} // namespace tarvo
