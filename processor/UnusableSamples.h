#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Replaces every sample of the block that no signal carries (NaN, infinite, or above +80 dBFS;
// all channels: main input and side chain) by 0, before anything reads it: one such sample from
// the host would otherwise stay in the engine's filter states and gain-reduction memory and the
// bypass history, muting the output for seconds or for good.
void zeroUnusableSamples (juce::AudioBuffer<float>&);
} // namespace tarvo
