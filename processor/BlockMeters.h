#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Levels of one output block, linear: the largest per-channel RMS and the largest absolute sample.
struct BlockLevels
{
    float rms = 0.0f;
    float peak = 0.0f;
};

// Over channels 0..numChannels-1 of the block; a channel the buffer does not have, or a buffer
// marked clear, reads 0.
BlockLevels measureLevels (const juce::AudioBuffer<float>&, int numChannels);
} // namespace tarvo
