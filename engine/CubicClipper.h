#pragma once

// The cubic soft clipper used at the input transformer and the output stage:
// f(x) = x - x^3/3 inside |x| < 1 and +-2/3 outside, with its antiderivative F for the
// first-order anti-aliased form (the difference quotient of F over one sample step).
//
// The cube and the closed anti-aliased form are written so that a constant input x gives
// exactly f(x) in every form: the output stage relies on that to cancel its bias to exact zero.

#include "engine/ForceInline.h"
#include "engine/Vec4.h"

#include <cmath>

namespace tarvo
{
inline constexpr float kClipCeiling = 2.0f / 3.0f;
inline constexpr float kClipThird = 1.0f / 3.0f;
inline constexpr float kClipTwelfth = 1.0f / 12.0f;
inline constexpr float kClipFlatStep = 1.0e-4f;   // below this step the quotient is replaced by f(midpoint)

inline float cubicShape (float x) noexcept
{
    return std::fabs (x) < 1.0f ? x - x * x * x * kClipThird : std::copysign (kClipCeiling, x);
}

inline float cubicAntiderivative (float x) noexcept
{
    const float a = std::fabs (x);
    return a < 1.0f ? x * x * 0.5f - x * x * (x * x) * kClipTwelfth : kClipCeiling * a - 0.25f;
}

TARVO_FORCE_INLINE Vec4 cubicShape (Vec4 x) noexcept
{
    const Vec4 inside = x - x * x * x * Vec4::broadcast (kClipThird);
    const Vec4 outside = withSignOf (Vec4::broadcast (kClipCeiling), x);
    return select (lessThan (vabs (x), Vec4::broadcast (1.0f)), inside, outside);
}

TARVO_FORCE_INLINE Vec4 cubicAntiderivative (Vec4 x) noexcept
{
    const Vec4 a = vabs (x);
    const Vec4 inside = x * x * Vec4::broadcast (0.5f) - x * x * (x * x) * Vec4::broadcast (kClipTwelfth);
    const Vec4 outside = Vec4::broadcast (kClipCeiling) * a - Vec4::broadcast (0.25f);
    return select (lessThan (a, Vec4::broadcast (1.0f)), inside, outside);
}

// Per lane: the previous input and its antiderivative.
struct ClipperState
{
    Float4 previousInput;
    Float4 previousAntiderivative;

    void setTo (float lane0, float lane1) noexcept
    {
        Vec4::pair (lane0, lane1).store (previousInput);
        Vec4::pair (cubicAntiderivative (lane0), cubicAntiderivative (lane1)).store (previousAntiderivative);
    }
};

enum class ClipTest
{
    joint,    // one model on both lanes: the closed form only when lanes 0 and 1 both allow it
    perLane,        // two models on one lane each
    perLaneOfFour   // two pairs of models on lanes 0-1 and 2-3
};

TARVO_FORCE_INLINE Vec4 cubicClip (ClipperState& state, Vec4 x, bool antiAliased, ClipTest test) noexcept
{
    if (! antiAliased)
    {
        x.store (state.previousInput);
        cubicAntiderivative (x).store (state.previousAntiderivative);
        return cubicShape (x);
    }

    const Vec4 xp = Vec4::load (state.previousInput);
    const Vec4 half = Vec4::broadcast (0.5f);
    const Mask4 small = lessThan (vmax (vabs (x), vabs (xp)), Vec4::broadcast (1.0f));
    const Vec4 sum = x + xp;

    Vec4 y;
    Vec4 F;

    // Lanes 0 and 1 both small: the closed form for both, whichever test applies (per lane it
    // would pick the closed form for each anyway). Written out rather than as lambdas, which the
    // compiler kept out of line.
    if (test == ClipTest::perLaneOfFour ? allLanes (small) : bothLowLanes (small))
    {
        F = x * x * half - x * x * (x * x) * Vec4::broadcast (kClipTwelfth);
        y = sum * half - (xp * xp + x * x) * sum * Vec4::broadcast (kClipTwelfth);
    }
    else
    {
        F = cubicAntiderivative (x);
        const Vec4 step = x - xp;
        const Vec4 quotient = (F - Vec4::load (state.previousAntiderivative)) / step;
        y = select (lessThan (vabs (step), Vec4::broadcast (kClipFlatStep)), cubicShape (sum * half), quotient);
        if (test != ClipTest::joint)
            y = select (small, sum * half - (xp * xp + x * x) * sum * Vec4::broadcast (kClipTwelfth), y);
    }

    x.store (state.previousInput);
    F.store (state.previousAntiderivative);
    return y;
}
} // namespace tarvo
