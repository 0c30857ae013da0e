#include "processor/NonFiniteSamples.h"

#include <cmath>

namespace tarvo
{
void zeroNonFiniteSamples (juce::AudioBuffer<float>& buffer)
{
    if (buffer.hasBeenCleared())
        return;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        const auto* in = buffer.getReadPointer (ch);
        for (int i = 0; i < n; ++i)
        {
            if (! std::isfinite (in[i]))
            {
                auto* x = buffer.getWritePointer (ch); // only now: keeps a clear buffer marked clear
                for (int j = i; j < n; ++j)
                    if (! std::isfinite (x[j]))
                        x[j] = 0.0f;
                break;
            }
        }
    }
}
} // namespace tarvo
