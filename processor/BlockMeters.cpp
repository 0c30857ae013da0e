#include "processor/BlockMeters.h"

namespace tarvo
{
namespace
{
// The squares (single precision) summed in double, as four interleaved partial sums: one running
// sum would wait on every addition.
double sumOfSquares (const float* x, int n)
{
    double sums[4] {};
    int i = 0;
    for (; i + 4 <= n; i += 4)
        for (int k = 0; k < 4; ++k)
            sums[k] += x[i + k] * x[i + k];
    for (; i < n; ++i)
        sums[0] += x[i] * x[i];
    return (sums[0] + sums[1]) + (sums[2] + sums[3]);
}
} // namespace

BlockLevels measureLevels (const juce::AudioBuffer<float>& buffer, int numChannels)
{
    BlockLevels levels;
    const auto n = buffer.getNumSamples();
    if (buffer.hasBeenCleared() || n <= 0)
        return levels;
    for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
    {
        const auto rms = static_cast<float> (std::sqrt (sumOfSquares (buffer.getReadPointer (ch), n) / n));
        levels.rms = std::max (levels.rms, rms);
        levels.peak = std::max (levels.peak, buffer.getMagnitude (ch, 0, n));
    }
    return levels;
}
} // namespace tarvo
