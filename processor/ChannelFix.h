#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Output channels the host hands over without input in them. Mono in, stereo out: channel 0 is
// copied into channel 1, so both outputs carry the input. Otherwise channels inChannels up to
// zeroUpTo - 1 are zeroed (they hold whatever the host left there). Channels the buffer does not
// have are left out.
void fixUnfedChannels (juce::AudioBuffer<float>&, int inChannels, int outChannels, int zeroUpTo);
} // namespace tarvo
