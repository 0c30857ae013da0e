#pragma once

// Cheap log2 / exp2 for the per-sample level and gain conversions of the unit model. The
// polynomials are part of the sound (levels, thresholds and gains go through them), so their
// constants must not be "improved". Coefficient design uses the library functions instead.

#include "engine/ForceInline.h"
#include "engine/Vec4.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tarvo
{
inline constexpr float kDbPerLog2 = 6.02059984f;      // 20 log10(2): log2 -> dB
inline constexpr float kLog2PerDb = 0.166096404f;     // log2(10) / 20: dB -> power of two
inline constexpr float kFastExp2Lowest = -126.0f;     // below: the result is 0 (no subnormals)
inline constexpr float kFastExp2Highest = 127.0f;     // above: clamped, 2^128 would be infinite

namespace fastmath_detail
{
inline float log2Polynomial (float mantissa, int exponent) noexcept
{
    const float m = mantissa;
    return ((0.15824871f * m - 1.051875f) * m + 3.0478833f) * m + static_cast<float> (exponent) - 2.1542463f;
}

inline float exp2Polynomial (float fraction) noexcept
{
    const float f = fraction;
    return ((0.0794415399f * f + 0.227412358f) * f + 0.693147182f) * f + 1.0f;
}

// A NaN argument gives 0 (a gain made of a broken value is silence); arguments above 127 clamp.
inline bool exp2IsZero (float x) noexcept { return ! (x >= kFastExp2Lowest); }
inline float clampExp2Argument (float x) noexcept { return x < kFastExp2Highest ? x : kFastExp2Highest; }
} // namespace fastmath_detail

// Portable forms; also the reference the SSE forms are tested against.
namespace portable
{
inline float fastLog2 (float x) noexcept
{
    uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    const int exponent = static_cast<int> ((bits >> 23) & 0xffu) - 127;
    const uint32_t mantissaBits = (bits & 0x7fffffu) | 0x3f800000u;
    float mantissa;
    std::memcpy (&mantissa, &mantissaBits, sizeof (mantissa));
    return fastmath_detail::log2Polynomial (mantissa, exponent);
}

inline float fastExp2 (float x) noexcept
{
    if (fastmath_detail::exp2IsZero (x))
        return 0.0f;
    x = fastmath_detail::clampExp2Argument (x);
    int i = static_cast<int> (x);
    if (static_cast<float> (i) > x)
        --i;
    const float p = fastmath_detail::exp2Polynomial (x - static_cast<float> (i));
    const uint32_t powerBits = static_cast<uint32_t> (i + 127) << 23;
    float power;
    std::memcpy (&power, &powerBits, sizeof (power));
    return p * power;
}
} // namespace portable

#if TARVO_USE_SSE
inline float fastLog2 (float x) noexcept
{
    const __m128i bits = _mm_castps_si128 (_mm_set_ss (x));
    const int exponent = (_mm_cvtsi128_si32 (_mm_srli_epi32 (bits, 23)) & 0xff) - 127;
    const __m128i mantissaBits = _mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x7fffff)),
                                               _mm_set1_epi32 (0x3f800000));
    return fastmath_detail::log2Polynomial (_mm_cvtss_f32 (_mm_castsi128_ps (mantissaBits)), exponent);
}

inline float fastExp2 (float x) noexcept
{
    if (fastmath_detail::exp2IsZero (x))
        return 0.0f;
    x = fastmath_detail::clampExp2Argument (x);
    int i = _mm_cvttss_si32 (_mm_set_ss (x));
    if (static_cast<float> (i) > x)
        --i;
    const float p = fastmath_detail::exp2Polynomial (x - static_cast<float> (i));
    const __m128 power = _mm_castsi128_ps (_mm_cvtsi32_si128 ((i + 127) << 23));
    return _mm_cvtss_f32 (_mm_mul_ss (_mm_set_ss (p), power));
}

// Square root without the errno path of std::sqrt (never negative here).
inline float fastSqrt (float x) noexcept { return _mm_cvtss_f32 (_mm_sqrt_ss (_mm_set_ss (x))); }

namespace fastmath_detail
{
// Splits each lane into its unbiased exponent e and its mantissa m in [1, 2).
inline void splitExponent (Vec4 x, Vec4& e, Vec4& m) noexcept
{
    const __m128i bits = _mm_castps_si128 (x.r);
    const __m128i exponent = _mm_sub_epi32 (_mm_and_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0xff)),
                                            _mm_set1_epi32 (127));
    m = Vec4 { _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x7fffff)),
                                               _mm_set1_epi32 (0x3f800000))) };
    e = Vec4 { _mm_cvtepi32_ps (exponent) };
}
} // namespace fastmath_detail

// Four lanes at once, each exactly as the scalar forms above compute it.
inline Vec4 fastLog2 (Vec4 x) noexcept
{
    Vec4 e, m;
    fastmath_detail::splitExponent (x, e, m);
    return ((Vec4::broadcast (0.15824871f) * m - Vec4::broadcast (1.051875f)) * m + Vec4::broadcast (3.0478833f)) * m
           + e - Vec4::broadcast (2.1542463f);
}

inline Vec4 fastExp2 (Vec4 x) noexcept
{
    const Mask4 defined = greaterEqual (x, Vec4::broadcast (kFastExp2Lowest));   // false for NaN too
    const Vec4 highest = Vec4::broadcast (kFastExp2Highest);
    const Vec4 clamped = select (lessThan (x, highest), x, highest);
    __m128i i = _mm_cvttps_epi32 (clamped.r);
    const __m128 aboveX = _mm_cmplt_ps (clamped.r, _mm_cvtepi32_ps (i));   // truncated upwards: floor is one less
    i = _mm_add_epi32 (i, _mm_castps_si128 (aboveX));
    const Vec4 f = clamped - Vec4 { _mm_cvtepi32_ps (i) };
    const Vec4 p = ((Vec4::broadcast (0.0794415399f) * f + Vec4::broadcast (0.227412358f)) * f
                    + Vec4::broadcast (0.693147182f)) * f + Vec4::broadcast (1.0f);
    const Vec4 power { _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (i, _mm_set1_epi32 (127)), 23)) };
    return select (defined, p * power, Vec4::broadcast (0.0f));
}
#else
inline float fastLog2 (float x) noexcept { return portable::fastLog2 (x); }
inline float fastExp2 (float x) noexcept { return portable::fastExp2 (x); }
inline float fastSqrt (float x) noexcept { return std::sqrt (x); }

inline Vec4 fastLog2 (Vec4 x) noexcept
{
    return { { portable::fastLog2 (x.r[0]), portable::fastLog2 (x.r[1]), portable::fastLog2 (x.r[2]), portable::fastLog2 (x.r[3]) } };
}

inline Vec4 fastExp2 (Vec4 x) noexcept
{
    return { { portable::fastExp2 (x.r[0]), portable::fastExp2 (x.r[1]), portable::fastExp2 (x.r[2]), portable::fastExp2 (x.r[3]) } };
}
#endif

// The same polynomials evaluated for a short dependency chain, for the feedback detector's
// per-sample path (level -> reduction -> gain -> the next sample's level): the squares are formed
// beside the odd terms instead of after them, and the dB scale sits in the coefficients. Values
// differ from fastLevelDb and fastExp2 by float rounding only.
#if TARVO_USE_SSE
// Level of a magnitude (>= 0, so the sign bit is clear) in dB above referenceDb; the reference
// joins the exponent's term, which is ready before the mantissa's.
inline Vec4 fastLevelDbAbove (Vec4 magnitude, Vec4 referenceDb) noexcept
{
    const __m128i bits = _mm_castps_si128 (magnitude.r);
    // The biased exponent b as the float 2^23 + b (its low mantissa bits), less 2^23 + 127:
    // exact, and quicker than converting the integer.
    const __m128 exponentFloat = _mm_castsi128_ps (_mm_or_si128 (_mm_srli_epi32 (bits, 23), _mm_set1_epi32 (0x4b000000)));
    const Vec4 e = Vec4 { exponentFloat } - Vec4::broadcast (8388735.0f);   // 2^23 + 127
    const Vec4 m { _mm_castsi128_ps (_mm_or_si128 (_mm_and_si128 (bits, _mm_set1_epi32 (0x7fffff)), _mm_set1_epi32 (0x3f800000))) };
    const Vec4 constant = e * Vec4::broadcast (kDbPerLog2) - (Vec4::broadcast (2.1542463f * kDbPerLog2) + referenceDb);
    return (Vec4::broadcast (0.15824871f * kDbPerLog2) * m - Vec4::broadcast (1.051875f * kDbPerLog2)) * (m * m)
           + (Vec4::broadcast (3.0478833f * kDbPerLog2) * m + constant);
}

// 2^x for -126 <= x < 127, never NaN (gains from reductions and corrections, which stay far
// inside). The power of two scales both halves of the polynomial, exactly, so the sum is the
// last step.
inline Vec4 fastExp2InRange (Vec4 x) noexcept
{
    // The adder rounds x to the nearest integer r when it adds 1.5 x 2^23 (r lands in the low
    // mantissa bits): quicker than two conversions. The floor is r, or r - 1 where r > x.
    const __m128 magic = _mm_set1_ps (12582912.0f);
    const __m128 shifted = _mm_add_ps (x.r, magic);
    const __m128 whole = _mm_sub_ps (shifted, magic);   // r, exact
    const __m128 aboveX = _mm_cmplt_ps (x.r, whole);
    const __m128i i = _mm_add_epi32 (_mm_sub_epi32 (_mm_castps_si128 (shifted), _mm_castps_si128 (magic)),
                                     _mm_castps_si128 (aboveX));
    // x - floor(x) = (x - r) + 1 where r > x: both differences are exact, and the sum rounds as
    // it does with the truncated integer in place of r.
    const Vec4 f = Vec4 { _mm_sub_ps (x.r, whole) } + Vec4 { _mm_and_ps (aboveX, _mm_set1_ps (1.0f)) };
    const Vec4 power { _mm_castsi128_ps (_mm_slli_epi32 (_mm_add_epi32 (i, _mm_set1_epi32 (127)), 23)) };
    return (Vec4::broadcast (0.0794415399f) * f + Vec4::broadcast (0.227412358f)) * ((f * f) * power)
           + (Vec4::broadcast (0.693147182f) * f + Vec4::broadcast (1.0f)) * power;
}
#else
inline Vec4 fastLevelDbAbove (Vec4 magnitude, Vec4 referenceDb) noexcept
{
    return Vec4::broadcast (kDbPerLog2) * fastLog2 (magnitude) - referenceDb;
}
inline Vec4 fastExp2InRange (Vec4 x) noexcept { return fastExp2 (x); }
#endif

// fastExp2InRange for any x: NaN and x < -126 give 0, as fastExp2 does.
inline Vec4 fastExp2Short (Vec4 x) noexcept
{
    return select (greaterEqual (x, Vec4::broadcast (kFastExp2Lowest)), fastExp2InRange (x), Vec4::broadcast (0.0f));
}

// 1/sqrt(v) per lane: the processor's estimate refined by one Newton step.
TARVO_FORCE_INLINE Vec4 refinedRsqrt (Vec4 v) noexcept
{
    const Vec4 y0 = vrsqrtApprox (v);
    return y0 * (Vec4::broadcast (1.5f) - Vec4::broadcast (0.5f) * v * (y0 * y0));
}

// Level of a magnitude in dB (6.0206 x log2).
inline float fastLevelDb (float magnitude) noexcept { return kDbPerLog2 * fastLog2 (magnitude); }

// Linear gain of a gain reduction in dB: 2^(-dB x 0.1660964), i.e. 10^(-dB/20).
inline float fastGainFromReductionDb (float reductionDb) noexcept { return fastExp2 (-reductionDb * kLog2PerDb); }

// One-pole smoother coefficient of a time constant t seconds at the given rate; 0 when t <= 0.
inline float poleCoef (double seconds, double rate) noexcept
{
    return seconds <= 0.0 ? 0.0f : static_cast<float> (std::exp (-1.0 / (seconds * rate)));
}
} // namespace tarvo
