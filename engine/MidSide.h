#pragma once

namespace tarvo
{
// (L, R) -> (mid, side) = ((L + R)/2, (L - R)/2); decoding (M + S, M - S) restores L and R.
inline void encodeMidSide (float& left, float& right) noexcept
{
    const float mid = (left + right) * 0.5f;
    const float side = (left - right) * 0.5f;
    left = mid;
    right = side;
}

inline void decodeMidSide (float& mid, float& side) noexcept
{
    const float left = mid + side;
    const float right = mid - side;
    mid = left;
    side = right;
}
} // namespace tarvo
