#pragma once

// Static gain-reduction curves (dB of reduction for a detector level in dB) with a quadratic knee.

#include <cmath>

namespace tarvo
{
namespace curve_detail
{
inline float kneeCurve (float levelDb, float thresholdDb, float kneeDb, float slope) noexcept
{
    const float x = levelDb - thresholdDb;

    if (kneeDb > 0.0f && std::fabs (x) <= kneeDb / 2.0f)
    {
        const float t = x + kneeDb / 2.0f;
        return slope * t * t / (2.0f * kneeDb);
    }

    return x > 0.0f ? slope * x : 0.0f;
}
} // namespace curve_detail

// The detector hears the unit's own output: ratio - 1 dB of reduction per dB above threshold.
inline float feedbackGainReductionDb (float levelDb, float thresholdDb, float ratio, float kneeDb) noexcept
{
    return ratio <= 1.0f ? 0.0f : curve_detail::kneeCurve (levelDb, thresholdDb, kneeDb, ratio - 1.0f);
}

// The detector hears a key signal: 1 - 1/ratio dB of reduction per dB above threshold.
inline float feedForwardGainReductionDb (float levelDb, float thresholdDb, float ratio, float kneeDb) noexcept
{
    return ratio <= 1.0f ? 0.0f : curve_detail::kneeCurve (levelDb, thresholdDb, kneeDb, 1.0f - 1.0f / ratio);
}
} // namespace tarvo
