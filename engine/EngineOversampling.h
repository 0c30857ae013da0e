#pragma once

// The strips' running rate: the host rate times 2^index (index 0..3 = 1x, 2x, 4x, 8x), the
// lookahead ("catch") delay, and the latency the host is told. Live playback offers 1x/2x/4x,
// offline rendering Same/2x/4x/8x; the reported latency covers both, so switching between
// real-time and offline never changes it (the faster path is padded instead).

#include "engine/EngineSettings.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <memory>

namespace tarvo
{
inline constexpr int kNumOversamplingIndexes = 4;   // 1x, 2x, 4x, 8x
inline constexpr int kPadRingSize = 2048;           // wet-path pad and dry alignment rings

// JUCE's two-channel half-band chain made to an integer latency. JUCE's own integer-latency
// option adds a first-order Thiran allpass through a general delay line that takes two integer
// divisions per sample and channel; this class applies the same allpass with the same
// coefficient as a straight loop over the block, so the output is the same bit for bit at a
// fraction of the cost. Audio thread for the processing calls; nothing there allocates.
class Oversampler
{
public:
    Oversampler (int index, int maxBlockSize);

    juce::dsp::AudioBlock<float> processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept;
    void processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept;
    void reset() noexcept;

    float getLatencyInSamples() const noexcept { return chain.getLatencyInSamples() + fractionalDelay; }
    size_t getOversamplingFactor() const noexcept { return chain.getOversamplingFactor(); }

private:
    void setFractionalDelay() noexcept;

    juce::dsp::Oversampling<float> chain { 2 };
    float fractionalDelay = 0.0f;   // 0 when the chain's latency is whole already
    int32_t delayInt = 0;           // 0 or 1: the allpass reads x[n - delayInt] and the sample before
    float delayFrac = 0.0f;
    float alpha = 0.0f;
    float history[2][2] {};         // per channel: x[n-1], x[n-2]
    float lastOutput[2] {};
};

// Latency of each index in host-rate samples (index 0: none).
using OversamplingLatencies = std::array<int32_t, kNumOversamplingIndexes>;

// A two-channel polyphase-IIR half-band chain for factor 2^index (index 1..3), with integer
// latency, ready for blocks of up to maxBlockSize host samples.
std::unique_ptr<Oversampler> makeOversampler (int index, int maxBlockSize);

// The oversampler's latency rounded to whole host samples (ties to even); 0 for none.
int32_t oversamplerLatency (const Oversampler* oversampler) noexcept;

// What update chooses for a snapshot.
struct OversamplingChoice
{
    int32_t index = 0;            // active oversampling index
    int32_t lookahead = 0;        // lookahead delay, host samples (0 = off)
    int32_t lookaheadWindow = 0;  // how far ahead of the delayed signal the detector looks
    int32_t latency = 0;          // reported to the host
    int32_t padDelay = 0;         // extra wet-path delay that keeps the latency constant
};

OversamplingChoice chooseOversampling (const EngineSettings& s, bool nonRealtime, double sampleRate,
                                       const OversamplingLatencies& latencies) noexcept;
} // namespace tarvo
