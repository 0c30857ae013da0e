/*
 * Soft-limits output samples, leaving those below the knee untouched and bending larger ones
 * smoothly toward full scale.
 */
#include "processor/OutputCeiling.h"

#include <cmath>

namespace tarvo
{
float outputCeiling (float x)
{
    const auto magnitude = std::abs (x);
    // The negated comparison also passes NaN through unchanged.
    if (! (magnitude > outputCeilingKnee))
        return x;
    // Example: magnitude 1.0 gives tanh(1.0) ≈ 0.7616, so bent ≈ 0.8913 + 0.0828 ≈ 0.9741.
    const auto bent = outputCeilingKnee + outputCeilingRange * std::tanh ((magnitude - outputCeilingKnee) / outputCeilingRange);
    return std::copysign (bent, x);
}

void applyOutputCeiling (juce::AudioBuffer<float>& buffer, int numChannels)
{
    if (buffer.hasBeenCleared())
        return;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
    {
        auto* x = buffer.getWritePointer (ch);
        for (int i = 0; i < n; ++i)
            x[i] = outputCeiling (x[i]);
    }
}
} // namespace tarvo
