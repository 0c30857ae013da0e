#include "processor/Silence.h"

namespace tarvo
{
bool isSilent (const juce::AudioBuffer<float>& buffer, int numChannels)
{
    if (buffer.hasBeenCleared())
        return true;

    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
    {
        const auto* x = buffer.getReadPointer (ch);
        for (int i = 0; i < n; ++i)
            if (x[i] != 0.0f)
                return false;
    }
    return true;
}

juce::int64 sleepAfterSilentInputSamples (double sampleRate)
{
    return std::max (static_cast<juce::int64> (sampleRate), static_cast<juce::int64> (20000));
}

juce::int64 sleepAfterSilentOutputSamples (double sampleRate)
{
    return static_cast<juce::int64> (sampleRate * 0.5);
}
} // namespace tarvo
