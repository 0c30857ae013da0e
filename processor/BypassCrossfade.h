#pragma once

#include <JuceHeader.h>

#include <cmath>

struct TarvoProcessorTestAccess;

namespace tarvo
{
constexpr int bypassRingLength = 16384; // samples of input history: the longest dry delay is one less
constexpr double bypassFadeSeconds = 0.02;

// Cross-fade position one sample further toward target (0 processed, 1 dry), never past it.
inline float stepBypassMix (float mix, float target, float step)
{
    return target > mix ? std::min (mix + step, target) : std::max (mix - step, target);
}

// Share of the dry signal at a cross-fade position: a raised cosine, 0 at 0 and 1 at 1.
inline float bypassDryGain (float mix)
{
    return 0.5f - 0.5f * std::cos (mix * 3.1415927f);
}

// The host's bypass as the processor plays it: a bypassed instance plays its input delayed by the
// engine's latency (from a ring of input history), and a switch in either direction is a 20 ms
// raised-cosine cross-fade between the two time-aligned signals. A part of the processor's block
// path; audio thread only. prepare allocates; nothing else does. Every call takes the number of
// main output channels (at most 2 are kept) and the engine's latency in samples.
class BypassCrossfade
{
public:
    static constexpr float processed = 0.0f, dry = 1.0f; // the ends of the cross-fade

    // Clears the history; the next block goes straight to what the host asks for, without a fade.
    void prepare (double sampleRate);

    // The block should cross-fade toward target (processed or dry) before it settles there.
    bool fadesTowards (float target) const noexcept { return armed && mix != target; }
    // The block is fully processed or fully dry; a later switch away from it fades.
    void settleAt (float target) noexcept
    {
        mix = target;
        armed = true;
    }

    // Longest piece a cross-fade takes at once: its dry samples are read from the ring after the
    // piece itself was written into it, so a piece is at most (ring length - delay) long.
    int transitionPieceLength (int renderPieceLength, int latencySamples) const noexcept;

    // Every processed block: keeps the input for a later dry signal.
    void record (const juce::AudioBuffer<float>&, int mainOutputChannels) noexcept;
    // Fully bypassed: records the input and replaces it with the input of latencySamples ago.
    void playDelayedDry (juce::AudioBuffer<float>&, int mainOutputChannels, int latencySamples) noexcept;

    // One piece of a switch: the processor notes recordPosition, processes the piece in place
    // (which records it), then blendDry fades the dry signal in or out toward target over it.
    int recordPosition() const noexcept { return writePos; }
    void blendDry (juce::AudioBuffer<float>&, int mainOutputChannels, int latencySamples, int recordedFrom, float target) noexcept;

private:
    juce::AudioBuffer<float> ring; // bypassRingLength samples of input history per channel
    int writePos = 0;
    float mix = 0.0f;  // 0 processed .. 1 dry
    float step = 1.0f; // per sample
    bool armed = false;

    int delaySamples (int latencySamples) const noexcept;
    int channelsOf (const juce::AudioBuffer<float>&, int mainOutputChannels) const noexcept;

    friend struct ::TarvoProcessorTestAccess; // the unit tests look at the fade position
};
} // namespace tarvo
