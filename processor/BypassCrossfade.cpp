/*
 * Keeps up to two channels of recent input in a ring so a bypassed or switching block can use the
 * input delayed by the engine's latency. record and playDelayedDry each advance writePos by the
 * block length. blendDry then finds a piece's dry samples delay samples before where the piece was
 * recorded, and moves mix toward the target one sample at a time. Until prepare has sized the
 * ring, channelsOf gives 0 and record and playDelayedDry return at once.
 */
#include "processor/BypassCrossfade.h"

#include <algorithm>

namespace tarvo
{
void BypassCrossfade::prepare (double sampleRate)
{
    if (ring.getNumSamples() != bypassRingLength)
        ring.setSize (2, bypassRingLength);
    ring.clear();
    writePos = 0;
    // At 48 kHz the fade lasts 0.02 × 48000 = 960 samples, so step = 1/960; the max keeps step at
    // 1 or below for very low rates.
    step = static_cast<float> (1.0 / std::max (bypassFadeSeconds * sampleRate, 1.0));
    // fadesTowards stays false until settleAt runs, so the first block after prepare does not
    // fade.
    armed = false;
}

// The engine's latency as a delay the ring can give: 0..ring length - 1.
int BypassCrossfade::delaySamples (int latencySamples) const noexcept
{
    return juce::jlimit (0, std::max (0, ring.getNumSamples() - 1), latencySamples);
}

int BypassCrossfade::channelsOf (const juce::AudioBuffer<float>& buffer, int mainOutputChannels) const noexcept
{
    return ring.getNumSamples() > 0 ? std::min ({ buffer.getNumChannels(), mainOutputChannels, 2 }) : 0;
}

int BypassCrossfade::transitionPieceLength (int renderPieceLength, int latencySamples) const noexcept
{
    const auto ringRoom = ring.getNumSamples() - delaySamples (latencySamples);
    // With latency 1000 the room is 16384 − 1000 = 15384. An empty ring gives 0 room, and then the
    // render length is used unchanged.
    return ringRoom > 0 ? std::min (renderPieceLength, ringRoom) : renderPieceLength;
}

void BypassCrossfade::record (const juce::AudioBuffer<float>& buffer, int mainOutputChannels) noexcept
{
    const auto length = ring.getNumSamples();
    if (length == 0)
        return;

    // At most two straight copies around the wrap.
    const auto n = buffer.getNumSamples();
    const auto channels = channelsOf (buffer, mainOutputChannels);
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* history = ring.getWritePointer (ch);
        const auto* x = buffer.getReadPointer (ch);
        for (int done = 0, w = writePos; done < n;)
        {
            // Copies only up to the ring's end; the rest of the block goes to the start on the
            // next turn.
            const auto piece = std::min (n - done, length - w);
            std::copy (x + done, x + done + piece, history + w);
            done += piece;
            w = (w + piece) % length;
        }
    }
    writePos = (writePos + n) % length;
}

void BypassCrossfade::playDelayedDry (juce::AudioBuffer<float>& buffer, int mainOutputChannels, int latencySamples) noexcept
{
    const auto length = ring.getNumSamples();
    if (length == 0)
        return;

    const auto n = buffer.getNumSamples();
    const auto delay = delaySamples (latencySamples);
    const auto channels = channelsOf (buffer, mainOutputChannels);
    for (int ch = 0; ch < channels; ++ch)
    {
        auto* history = ring.getWritePointer (ch);
        auto* x = buffer.getWritePointer (ch);
        // r starts delay behind w; adding length keeps the modulo from going negative.
        for (int j = 0, w = writePos, r = (writePos - delay + length) % length; j < n; ++j)
        {
            history[w] = x[j];
            x[j] = history[r]; // d = 0: the sample just written
            w = w + 1 == length ? 0 : w + 1;
            r = r + 1 == length ? 0 : r + 1;
        }
    }
    writePos = (writePos + n) % length;
}

// The piece was recorded from recordedFrom on; its dry samples lie delay samples before that.
void BypassCrossfade::blendDry (juce::AudioBuffer<float>& buffer, int mainOutputChannels, int latencySamples,
                                int recordedFrom, float target) noexcept
{
    const auto length = ring.getNumSamples();
    const auto n = buffer.getNumSamples();
    const auto channels = channelsOf (buffer, mainOutputChannels);
    const auto delay = delaySamples (latencySamples);

    float* out[2] {};
    const float* dryIn[2] {};
    for (int ch = 0; ch < channels; ++ch)
    {
        out[ch] = buffer.getWritePointer (ch);
        dryIn[ch] = ring.getReadPointer (ch);
    }

    auto position = mix;
    for (int i = 0; i < n; ++i)
    {
        position = stepBypassMix (position, target, step);
        const auto dryGain = bypassDryGain (position);
        // The 2 × length keeps the sum positive. For example, delay 100, recordedFrom 50, i 0
        // gives (32768 − 100 + 50) % 16384 = 16334.
        const auto k = channels > 0 ? (2 * length - delay + recordedFrom + i) % length : 0;
        for (int ch = 0; ch < channels; ++ch)
            out[ch][i] += (dryIn[ch][k] - out[ch][i]) * dryGain;
    }
    // Stored so the next piece continues the fade from where this one ended.
    mix = position;
}
} // namespace tarvo
