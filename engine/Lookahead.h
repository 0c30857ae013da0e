#pragma once

// "Catch": the signal reaching the strips is delayed by a fixed 2 ms while a feed-forward
// detector looks `window` samples ahead of the delayed signal, holds the gain reduction it finds
// for that long and releases over 60 ms. The strips take the detector's value as a floor for
// their own gain reduction, so a peak is already caught when it arrives. Host rate, audio thread.

#include "engine/Vec4.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace tarvo
{
// Unit 1's static curve, which the detector applies to the level it sees.
struct LookaheadCurve
{
    bool compresses = false;
    float thresholdDb = 0.0f;
    float ratio = 1.0f;
    float kneeDb = 0.0f;
};

class Lookahead
{
public:
    static constexpr int32_t kRingSize = 4096;   // power of two: positions wrap by masking

    // Allocates the rings and the per-sample result, clears the history and the detector.
    void prepare (double sampleRate, int maxBlockSize);

    // Delays numCh channels of n host samples in place by `samples` and fills grDb[0..n) (when
    // the lookahead is off the history is still recorded, so switching it on finds a full ring).
    // key: the external side chain's two channels, or null; when given the detector listens to
    // it instead of the main signal.
    void process (float* const* channels, int numCh, int n, const float* const* key,
                  const LookaheadCurve& curve) noexcept;

    bool isActive() const noexcept { return samples >= 1; }

    juce::AudioBuffer<float> ring;      // 2 x kRingSize, main signal after the input gain
    juce::AudioBuffer<float> keyRing;   // 2 x kRingSize, external side chain
    int32_t writePos = 0;
    int32_t samples = 0;                // active delay; 0 = off
    int32_t window = 0;
    int32_t holdCount = 0;
    float heldDb = 0.0f;                // detector output, dB of gain reduction
    float release = 0.0f;               // per-sample release coefficient (60 ms)
    std::vector<float> grDb;            // detector output per host sample of the sub-block

private:
    void record (const float* const* channels, int numCh, const float* const* key, int start, int length) noexcept;
    void readDelayed (float* const* channels, int numCh, bool keyed, int start, int length) noexcept;
    void detectRun (int n, const LookaheadCurve& curve) noexcept;
    static Vec4 reductionOf (Vec4 peak, const LookaheadCurve& curve) noexcept;
    float hold (float gr) noexcept;
};
} // namespace tarvo
