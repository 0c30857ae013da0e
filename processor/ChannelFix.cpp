/*
 * For mono in and stereo out, channel 0 is copied into channel 1, but only when the buffer is not
 * marked clear; otherwise unfed channels are zeroed.
 */
#include "processor/ChannelFix.h"

namespace tarvo
{
void fixUnfedChannels (juce::AudioBuffer<float>& buffer, int inChannels, int outChannels, int zeroUpTo)
{
    const auto n = buffer.getNumSamples();
    if (inChannels == 1 && outChannels == 2)
    {
        if (n > 0 && buffer.getNumChannels() >= 2 && ! buffer.hasBeenCleared())
            buffer.copyFrom (1, 0, buffer, 0, 0, n);
        return;
    }
    for (int ch = std::max (0, inChannels); ch < std::min (zeroUpTo, buffer.getNumChannels()); ++ch)
        buffer.clear (ch, 0, n);
}
} // namespace tarvo
