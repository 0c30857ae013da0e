#pragma once

#include <cstdint>
#include <cstring>

namespace tarvo
{
// Largest magnitude an input sample may have: +80 dBFS. Real material, however hot, stays far
// below it (the output clipper starts at +15 dBFS); a sample above it, like NaN or infinity, can
// only come from a broken upstream, and would fill the coupling filters and the gain-reduction
// memory for seconds.
constexpr float kSampleSanityLimit = 1.0e4f;

// Whether any |x[i]| exceeds limit (positive and finite); a NaN counts as above. Magnitudes order
// like their bit patterns, so this is one pass of vector integer operations without an early exit.
inline bool anyMagnitudeAbove (const float* x, int n, float limit) noexcept
{
    uint32_t limitBits;
    std::memcpy (&limitBits, &limit, sizeof (limitBits));
    uint32_t borrows = 0;
    for (int i = 0; i < n; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, x + i, sizeof (bits));
        borrows |= limitBits - (bits & 0x7fffffffu);   // wraps past bit 31 only when above
    }
    return (borrows & 0x80000000u) != 0;
}

// A sample no signal carries: NaN, infinite, or above the sanity limit.
inline bool isUnusable (float x) noexcept { return ! (x <= kSampleSanityLimit && x >= -kSampleSanityLimit); }

inline bool anyUnusable (const float* x, int n) noexcept { return anyMagnitudeAbove (x, n, kSampleSanityLimit); }

// Unusable samples count as silence; every other sample stays exactly as it was.
inline void replaceUnusableByZero (float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = isUnusable (x[i]) ? 0.0f : x[i];
}

// The same, after the cheap test that almost always finds nothing to do.
inline void zeroUnusable (float* x, int n) noexcept
{
    if (anyUnusable (x, n))
        replaceUnusableByZero (x, n);
}
} // namespace tarvo
