#include "processor/UnusableSamples.h"

#include "engine/SampleSanity.h"

namespace tarvo
{
void zeroUnusableSamples (juce::AudioBuffer<float>& buffer)
{
    if (buffer.hasBeenCleared())
        return;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        if (anyUnusable (buffer.getReadPointer (ch), n))
            replaceUnusableByZero (buffer.getWritePointer (ch), n); // only now: keeps a clear buffer marked clear
}
} // namespace tarvo
