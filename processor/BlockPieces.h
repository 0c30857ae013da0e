#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Runs render on consecutive pieces of at most maxLength samples that together cover the block
// (on the block itself when it is short enough, also when it is empty). The pieces share the
// block's memory; building one allocates nothing for up to 32 channels.
template <typename Render>
void forEachPiece (juce::AudioBuffer<float>& block, int maxLength, Render&& render)
{
    const auto n = block.getNumSamples();
    maxLength = std::max (1, maxLength);
    if (n <= maxLength)
    {
        render (block);
        return;
    }
    for (int start = 0; start < n; start += maxLength)
    {
        juce::AudioBuffer<float> piece (block.getArrayOfWritePointers(), block.getNumChannels(), start,
                                        std::min (maxLength, n - start));
        render (piece);
    }
}
} // namespace tarvo
