#pragma once

#include <JuceHeader.h>

namespace tarvo
{
constexpr float outputCeilingKnee = 0.8912509f;   // -1 dBFS: samples up to here pass unchanged
constexpr float outputCeilingRange = 0.10874909f; // knee to 0 dBFS, which the curve approaches but never reaches

// The soft ceiling on one sample: identity up to the knee, then a tanh bend with slope 1 at the
// knee, odd-symmetric.
float outputCeiling (float x);

// Applies the ceiling to channels 0..numChannels-1 of the block.
void applyOutputCeiling (juce::AudioBuffer<float>&, int numChannels);
} // namespace tarvo
