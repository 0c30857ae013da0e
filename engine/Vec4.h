#pragma once

// Four-lane float vectors for the unit model's colour stage: SSE on x86-64, plain arrays
// elsewhere. Both forms do the same IEEE single-precision operations in the same order, so they
// give the same results (the approximate reciprocal square root aside, see FastMath.h).

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
 #define TARVO_USE_SSE 1
 #include <emmintrin.h>
#else
 #define TARVO_USE_SSE 0
#endif

namespace tarvo
{
// Storage form: plain, trivially copyable, 16-byte aligned.
struct alignas(16) Float4
{
    float v[4];
};

#if TARVO_USE_SSE

struct Mask4
{
    __m128 m;
};

struct Vec4
{
    __m128 r;

    static Vec4 load (const Float4& f) noexcept { return { _mm_load_ps (f.v) }; }
    static Vec4 broadcast (float x) noexcept { return { _mm_set1_ps (x) }; }
    static Vec4 pair (float lane0, float lane1) noexcept { return { _mm_setr_ps (lane0, lane1, 0.0f, 0.0f) }; }
    // Two adjacent floats into lanes 0 and 1 (lanes 2 and 3 zero), and back.
    // Through memcpy: floats need not be 8-byte aligned, and no float is read as a double; the
    // compiler still makes one 64-bit move of it.
    static Vec4 loadPair (const float* p) noexcept
    {
        double bits;
        std::memcpy (&bits, p, sizeof (bits));
        return { _mm_castpd_ps (_mm_set_sd (bits)) };
    }
    void storePair (float* p) const noexcept
    {
        const double bits = _mm_cvtsd_f64 (_mm_castps_pd (r));
        std::memcpy (p, &bits, sizeof (bits));
    }
    void store (Float4& f) const noexcept { _mm_store_ps (f.v, r); }

    // By shuffles: a round trip through memory would sit on the feedback detector's path.
    float lane (int i) const noexcept
    {
        switch (i)
        {
            case 0: return _mm_cvtss_f32 (r);
            case 1: return _mm_cvtss_f32 (_mm_shuffle_ps (r, r, _MM_SHUFFLE (1, 1, 1, 1)));
            case 2: return _mm_cvtss_f32 (_mm_shuffle_ps (r, r, _MM_SHUFFLE (2, 2, 2, 2)));
            default: return _mm_cvtss_f32 (_mm_shuffle_ps (r, r, _MM_SHUFFLE (3, 3, 3, 3)));
        }
    }

    // Lanes 0 and 1 exchanged.
    Vec4 swappedPair() const noexcept { return { _mm_shuffle_ps (r, r, _MM_SHUFFLE (3, 2, 0, 1)) }; }
    // Lanes 2 and 3 moved to 0 and 1.
    Vec4 upperPair() const noexcept { return { _mm_movehl_ps (r, r) }; }
};

// Lanes 0 and 1 of a, then lanes 0 and 1 of b.
inline Vec4 joinPairs (Vec4 a, Vec4 b) noexcept { return { _mm_movelh_ps (a.r, b.r) }; }

inline Vec4 operator+ (Vec4 a, Vec4 b) noexcept { return { _mm_add_ps (a.r, b.r) }; }
inline Vec4 operator- (Vec4 a, Vec4 b) noexcept { return { _mm_sub_ps (a.r, b.r) }; }
inline Vec4 operator* (Vec4 a, Vec4 b) noexcept { return { _mm_mul_ps (a.r, b.r) }; }
inline Vec4 operator/ (Vec4 a, Vec4 b) noexcept { return { _mm_div_ps (a.r, b.r) }; }
inline Vec4 vmin (Vec4 a, Vec4 b) noexcept { return { _mm_min_ps (a.r, b.r) }; }
inline Vec4 vmax (Vec4 a, Vec4 b) noexcept { return { _mm_max_ps (a.r, b.r) }; }
inline Vec4 vsqrt (Vec4 a) noexcept { return { _mm_sqrt_ps (a.r) }; }
inline Vec4 vrsqrtApprox (Vec4 a) noexcept { return { _mm_rsqrt_ps (a.r) }; }

inline Vec4 vabs (Vec4 a) noexcept
{
    return { _mm_and_ps (a.r, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff))) };
}

// |magnitude| carrying the sign of x.
inline Vec4 withSignOf (Vec4 magnitude, Vec4 x) noexcept
{
    const __m128 sign = _mm_castsi128_ps (_mm_set1_epi32 (static_cast<int> (0x80000000u)));
    return { _mm_or_ps (_mm_and_ps (x.r, sign), _mm_andnot_ps (sign, magnitude.r)) };
}

inline Mask4 lessThan (Vec4 a, Vec4 b) noexcept { return { _mm_cmplt_ps (a.r, b.r) }; }
inline Mask4 lessEqual (Vec4 a, Vec4 b) noexcept { return { _mm_cmple_ps (a.r, b.r) }; }
inline Mask4 greaterEqual (Vec4 a, Vec4 b) noexcept { return { _mm_cmpge_ps (a.r, b.r) }; }
inline Mask4 equal (Vec4 a, Vec4 b) noexcept { return { _mm_cmpeq_ps (a.r, b.r) }; }
inline Mask4 operator& (Mask4 a, Mask4 b) noexcept { return { _mm_and_ps (a.m, b.m) }; }
// v where m is set, +0 elsewhere; | joins such values of disjoint masks (bit by bit).
inline Vec4 operator& (Mask4 m, Vec4 v) noexcept { return { _mm_and_ps (m.m, v.r) }; }
inline Vec4 operator| (Vec4 a, Vec4 b) noexcept { return { _mm_or_ps (a.r, b.r) }; }
inline Vec4 select (Mask4 m, Vec4 ifTrue, Vec4 ifFalse) noexcept
{
    return { _mm_or_ps (_mm_and_ps (m.m, ifTrue.r), _mm_andnot_ps (m.m, ifFalse.r)) };
}
// Lane by lane what std::max (a, b) and std::min (a, b) give, NaN included (a when unordered).
inline Vec4 stdMax (Vec4 a, Vec4 b) noexcept { return { _mm_max_ps (b.r, a.r) }; }
inline Vec4 stdMin (Vec4 a, Vec4 b) noexcept { return { _mm_min_ps (b.r, a.r) }; }
// True when lanes 0 and 1 are finite.
inline bool lowLanesFinite (Vec4 a) noexcept
{
    const __m128 magnitude = _mm_and_ps (a.r, _mm_castsi128_ps (_mm_set1_epi32 (0x7fffffff)));
    return (_mm_movemask_ps (_mm_cmple_ps (magnitude, _mm_set1_ps (3.40282347e38f))) & 3) == 3;
}
// True when lanes 0 and 1 are both set.
inline bool bothLowLanes (Mask4 m) noexcept { return (_mm_movemask_ps (m.m) & 3) == 3; }
inline bool allLanes (Mask4 m) noexcept { return _mm_movemask_ps (m.m) == 15; }

#else

struct Mask4
{
    bool m[4];
};

struct Vec4
{
    float r[4];

    static Vec4 load (const Float4& f) noexcept { return { { f.v[0], f.v[1], f.v[2], f.v[3] } }; }
    static Vec4 broadcast (float x) noexcept { return { { x, x, x, x } }; }
    static Vec4 pair (float lane0, float lane1) noexcept { return { { lane0, lane1, 0.0f, 0.0f } }; }
    static Vec4 loadPair (const float* p) noexcept { return { { p[0], p[1], 0.0f, 0.0f } }; }
    void storePair (float* p) const noexcept { p[0] = r[0]; p[1] = r[1]; }
    void store (Float4& f) const noexcept { std::memcpy (f.v, r, sizeof (r)); }
    float lane (int i) const noexcept { return r[i]; }
    Vec4 swappedPair() const noexcept { return { { r[1], r[0], r[2], r[3] } }; }
    Vec4 upperPair() const noexcept { return { { r[2], r[3], r[2], r[3] } }; }
};

inline Vec4 joinPairs (Vec4 a, Vec4 b) noexcept { return { { a.r[0], a.r[1], b.r[0], b.r[1] } }; }

template <typename Op>
inline Vec4 perLane (Vec4 a, Vec4 b, Op op) noexcept
{
    return { { op (a.r[0], b.r[0]), op (a.r[1], b.r[1]), op (a.r[2], b.r[2]), op (a.r[3], b.r[3]) } };
}

inline Vec4 operator+ (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x + y; }); }
inline Vec4 operator- (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x - y; }); }
inline Vec4 operator* (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x * y; }); }
inline Vec4 operator/ (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x / y; }); }
// Same operand order as the SSE min/max: the second operand wins a tie or a NaN.
inline Vec4 vmin (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x < y ? x : y; }); }
inline Vec4 vmax (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x > y ? x : y; }); }
inline Vec4 vsqrt (Vec4 a) noexcept { return perLane (a, a, [] (float x, float) { return std::sqrt (x); }); }
inline Vec4 vrsqrtApprox (Vec4 a) noexcept { return perLane (a, a, [] (float x, float) { return 1.0f / std::sqrt (x); }); }
inline Vec4 vabs (Vec4 a) noexcept { return perLane (a, a, [] (float x, float) { return std::fabs (x); }); }
inline Vec4 withSignOf (Vec4 magnitude, Vec4 x) noexcept
{
    return perLane (magnitude, x, [] (float m, float s) { return std::copysign (m, s); });
}

inline Mask4 lessThan (Vec4 a, Vec4 b) noexcept
{
    return { { a.r[0] < b.r[0], a.r[1] < b.r[1], a.r[2] < b.r[2], a.r[3] < b.r[3] } };
}
inline Mask4 lessEqual (Vec4 a, Vec4 b) noexcept
{
    return { { a.r[0] <= b.r[0], a.r[1] <= b.r[1], a.r[2] <= b.r[2], a.r[3] <= b.r[3] } };
}
inline Mask4 greaterEqual (Vec4 a, Vec4 b) noexcept
{
    return { { a.r[0] >= b.r[0], a.r[1] >= b.r[1], a.r[2] >= b.r[2], a.r[3] >= b.r[3] } };
}
inline Mask4 equal (Vec4 a, Vec4 b) noexcept
{
    return { { a.r[0] == b.r[0], a.r[1] == b.r[1], a.r[2] == b.r[2], a.r[3] == b.r[3] } };
}
inline Mask4 operator& (Mask4 a, Mask4 b) noexcept
{
    return { { a.m[0] && b.m[0], a.m[1] && b.m[1], a.m[2] && b.m[2], a.m[3] && b.m[3] } };
}
inline Vec4 operator& (Mask4 m, Vec4 v) noexcept
{
    return { { m.m[0] ? v.r[0] : 0.0f, m.m[1] ? v.r[1] : 0.0f, m.m[2] ? v.r[2] : 0.0f, m.m[3] ? v.r[3] : 0.0f } };
}
inline Vec4 operator| (Vec4 a, Vec4 b) noexcept
{
    Vec4 out;
    for (int i = 0; i < 4; ++i)
    {
        uint32_t x, y;
        std::memcpy (&x, &a.r[i], sizeof (x));
        std::memcpy (&y, &b.r[i], sizeof (y));
        x |= y;
        std::memcpy (&out.r[i], &x, sizeof (x));
    }
    return out;
}
inline Vec4 select (Mask4 m, Vec4 ifTrue, Vec4 ifFalse) noexcept
{
    Vec4 out;
    for (int i = 0; i < 4; ++i)
        out.r[i] = m.m[i] ? ifTrue.r[i] : ifFalse.r[i];
    return out;
}
inline Vec4 stdMax (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return x < y ? y : x; }); }
inline Vec4 stdMin (Vec4 a, Vec4 b) noexcept { return perLane (a, b, [] (float x, float y) { return y < x ? y : x; }); }
inline bool lowLanesFinite (Vec4 a) noexcept { return std::isfinite (a.r[0]) && std::isfinite (a.r[1]); }
inline bool bothLowLanes (Mask4 m) noexcept { return m.m[0] && m.m[1]; }
inline bool allLanes (Mask4 m) noexcept { return m.m[0] && m.m[1] && m.m[2] && m.m[3]; }

#endif

inline Vec4 vclamp (Vec4 x, Vec4 lo, Vec4 hi) noexcept { return vmin (vmax (x, lo), hi); }
} // namespace tarvo
