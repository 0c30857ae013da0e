#include "processor/BlockMeters.h"

namespace tarvo
{
BlockLevels measureLevels (const juce::AudioBuffer<float>& buffer, int numChannels)
{
    BlockLevels levels;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
    {
        levels.rms = std::max (levels.rms, buffer.getRMSLevel (ch, 0, n)); // squares summed in double
        levels.peak = std::max (levels.peak, buffer.getMagnitude (ch, 0, n));
    }
    return levels;
}
} // namespace tarvo
