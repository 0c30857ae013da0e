#include "processor/NonFiniteSamples.h"

#include <cmath>
#include <limits>

namespace tarvo
{
void zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer)
{
    if (buffer.hasBeenCleared())
        return;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        // One pass without an early exit, so it runs as vector compares: |x| <= FLT_MAX is false
        // for infinities and NaN alike.
        const auto* in = buffer.getReadPointer (ch);
        bool broken = false;
        for (int i = 0; i < n; ++i)
            broken |= ! (std::fabs (in[i]) <= std::numeric_limits<float>::max());
        if (! broken)
            continue;

        auto* x = buffer.getWritePointer (ch); // only now: keeps a clear buffer marked clear
        for (int j = 0; j < n; ++j)
            if (! std::isfinite (x[j]))
                x[j] = 0.0f;
    }
}
} // namespace tarvo
