#pragma once

// Static gain-reduction curves (dB of reduction for a detector level in dB) with a quadratic knee.

#include "engine/Vec4.h"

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

// Both curves on four lanes at once, each lane exactly as the scalar forms above compute it.
inline Vec4 gainReductionDb (Vec4 levelDb, float thresholdDb, Vec4 ratio, float kneeDb, bool feedForward) noexcept
{
    const Vec4 zero = Vec4::broadcast (0.0f), one = Vec4::broadcast (1.0f);
    const Vec4 slope = feedForward ? one - one / ratio : ratio - one;
    const Vec4 x = levelDb - Vec4::broadcast (thresholdDb);
    Vec4 curve = select (lessThan (zero, x), slope * x, zero);

    if (kneeDb > 0.0f)
    {
        const Vec4 halfKnee = Vec4::broadcast (kneeDb / 2.0f);
        const Vec4 t = x + halfKnee;
        curve = select (lessEqual (vabs (x), halfKnee), slope * t * t / Vec4::broadcast (2.0f * kneeDb), curve);
    }

    return select (lessEqual (ratio, one), zero, curve);
}
} // namespace tarvo
