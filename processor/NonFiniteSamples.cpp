/*
 * Clears NaN and infinite samples in place, checking each channel first and only then asking for a
 * write pointer.
 */
#include "processor/NonFiniteSamples.h"

#include "engine/NonFiniteCheck.h"

#include <cmath>

namespace tarvo
{
void zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer)
{
    // A cleared buffer holds only zeros, so there is nothing to replace.
    if (buffer.hasBeenCleared())
        return;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        if (! anyNonFinite (buffer.getReadPointer (ch), n))
            continue;

        auto* x = buffer.getWritePointer (ch); // only now: keeps a clear buffer marked clear
        for (int j = 0; j < n; ++j)
            if (! std::isfinite (x[j]))
                x[j] = 0.0f;
    }
}
} // namespace tarvo
