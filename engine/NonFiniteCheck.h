#pragma once

#include <cstdint>
#include <cstring>

namespace tarvo
{
// Whether any of x[0..n) is NaN or infinite. One pass on the exponent bits without an early exit,
// so it runs as vector integer operations: adding one to the lowest exponent bit carries into
// bit 31 only when all exponent bits are set.
inline bool anyNonFinite (const float* x, int n) noexcept
{
    uint32_t carries = 0;
    for (int i = 0; i < n; ++i)
    {
        uint32_t bits;
        std::memcpy (&bits, x + i, sizeof (bits));
        carries |= (bits & 0x7f800000u) + 0x00800000u;
    }
    return (carries & 0x80000000u) != 0;
}
} // namespace tarvo
