#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Replaces every NaN or infinite sample of the block (all channels: main input and side chain) by
// 0, before anything reads it: one bad sample from the host would otherwise stay in the engine's
// filter states and the bypass history for good.
void zeroNonFiniteSamples (juce::AudioBuffer<float>&);
} // namespace tarvo
