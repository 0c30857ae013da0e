#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace tarvo
{
// Two values are equal when they differ by at most the smallest normal number, or by at most one
// epsilon of the larger magnitude. Infinities and NaN are equal only when a == b holds.
// (Debian's JUCE 7.0.5 approximatelyEqual scales by max (a, b), which breaks for negative values.)
template <typename Type>
bool approxEqual (Type a, Type b) noexcept
{
    static_assert (std::is_floating_point_v<Type>, "approxEqual compares floating-point values");

    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto diff = std::abs (a - b);
    return diff <= std::numeric_limits<Type>::min()
        || diff <= std::numeric_limits<Type>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace tarvo
