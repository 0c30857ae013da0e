#include "processor/TarvoProcessor.h"

#include "processor/BypassCrossfade.h"

#include <algorithm>

// The host's bypass arrives as processBlockBypassed. A bypassed instance plays its input delayed by
// the engine's latency (from the bypass ring), and the switch in either direction is a 20 ms
// raised-cosine cross-fade between the two time-aligned signals (the block's entry points in
// BlockProcessing.cpp start and end it). Audio thread.

// The engine's latency as a delay the ring can give: 0..ring length - 1.
int TarvoProcessor::bypassDelaySamples() const
{
    return juce::jlimit (0, std::max (0, bypassRing.getNumSamples() - 1), static_cast<int> (engine.latencySamples));
}

// A cross-fade reads the dry signal from the ring after the piece has been written into it, so a
// piece may be at most (ring length - delay) long, or its own newest samples would overwrite the
// dry samples it still needs.
int TarvoProcessor::transitionPieceLength() const
{
    const auto ringRoom = bypassRing.getNumSamples() - bypassDelaySamples();
    return ringRoom > 0 ? std::min (renderPieceLength(), ringRoom) : renderPieceLength();
}

void TarvoProcessor::processDryDelay (juce::AudioBuffer<float>& buffer, bool dryOut)
{
    const auto length = bypassRing.getNumSamples();
    if (length == 0)
        return;

    const auto n = buffer.getNumSamples();
    const auto channels = std::min ({ buffer.getNumChannels(), getMainBusNumOutputChannels(), 2 });
    const auto delay = bypassDelaySamples();

    for (int ch = 0; ch < channels; ++ch)
    {
        auto* ring = bypassRing.getWritePointer (ch);
        if (! dryOut)
        {
            // Recording only (every processed block): at most two straight copies around the wrap.
            const auto* x = buffer.getReadPointer (ch);
            for (int done = 0, w = bypassWritePos; done < n;)
            {
                const auto piece = std::min (n - done, length - w);
                std::copy (x + done, x + done + piece, ring + w);
                done += piece;
                w = (w + piece) % length;
            }
            continue;
        }
        auto* x = buffer.getWritePointer (ch);
        for (int j = 0, w = bypassWritePos, r = (bypassWritePos - delay + length) % length; j < n; ++j)
        {
            ring[w] = x[j];
            x[j] = ring[r]; // d = 0: the sample just written
            w = w + 1 == length ? 0 : w + 1;
            r = r + 1 == length ? 0 : r + 1;
        }
    }
    bypassWritePos = (bypassWritePos + n) % length;
}

void TarvoProcessor::renderBypassTransition (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, float target)
{
    const auto startPos = bypassWritePos;
    renderBlock (buffer, midi); // also records the input into the ring

    const auto length = bypassRing.getNumSamples();
    const auto n = buffer.getNumSamples();
    const auto channels = length > 0 ? std::min ({ buffer.getNumChannels(), getMainBusNumOutputChannels(), 2 }) : 0;
    const auto delay = bypassDelaySamples();

    float* out[2] {};
    const float* dry[2] {};
    for (int ch = 0; ch < channels; ++ch)
    {
        out[ch] = buffer.getWritePointer (ch);
        dry[ch] = bypassRing.getReadPointer (ch);
    }

    auto mix = bypassMix;
    for (int i = 0; i < n; ++i)
    {
        mix = tarvo::stepBypassMix (mix, target, bypassStep);
        const auto dryGain = tarvo::bypassDryGain (mix);
        const auto k = channels > 0 ? (2 * length - delay + startPos + i) % length : 0;
        for (int ch = 0; ch < channels; ++ch)
            out[ch][i] += (dry[ch][k] - out[ch][i]) * dryGain;
    }
    bypassMix = mix;
}
