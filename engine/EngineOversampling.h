#pragma once

// The strips' running rate: the host rate times 2^index (index 0..3 = 1x, 2x, 4x, 8x), the
// lookahead ("catch") delay, and the latency the host is told. Live playback offers 1x/2x/4x,
// offline rendering Same/2x/4x/8x; the reported latency covers both, so switching between
// real-time and offline never changes it (the faster path is padded instead).

#include "engine/EngineSettings.h"

#include <JuceHeader.h>

#include <array>
#include <cstdint>
#include <memory>

namespace tarvo
{
inline constexpr int kNumOversamplingIndexes = 4;   // 1x, 2x, 4x, 8x
inline constexpr int kPadRingSize = 2048;           // wet-path pad and dry alignment rings

using Oversampler = juce::dsp::Oversampling<float>;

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
