#include "processor/Silence.h"

namespace tarvo
{
bool isSilent (const juce::AudioBuffer<float>& buffer, int numChannels)
{
    if (buffer.hasBeenCleared())
        return true;

    // Tested a chunk at a time: the inner loop has no early exit, so it runs as vector compares
    // (a silent block is read to its end every time the processor sleeps).
    constexpr int chunk = 64;
    const auto n = buffer.getNumSamples();
    for (int ch = 0; ch < std::min (numChannels, buffer.getNumChannels()); ++ch)
    {
        const auto* x = buffer.getReadPointer (ch);
        for (int start = 0; start < n; start += chunk)
        {
            const auto end = std::min (n, start + chunk);
            bool sound = false;
            for (int i = start; i < end; ++i)
                sound |= x[i] != 0.0f;
            if (sound)
                return false;
        }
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
