#include "processor/ApproxEqual.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo::test
{
TEST (ApproxEqual, AbsoluteAndRelativeTolerance)
{
    using limits = std::numeric_limits<float>;
    const auto inf = limits::infinity();
    const auto nan = limits::quiet_NaN();
    struct Case
    {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        { 1.0f, 1.0f, true },
        { 1.0f, std::nextafter (1.0f, 2.0f), true },
        { 1.0f, 1.0f + 3.0f * limits::epsilon(), false },
        // Negative values use their magnitude (JUCE 7.0.5 gives them only the absolute tolerance).
        { -1.0f, std::nextafter (-1.0f, -2.0f), true },
        { -250.0f, std::nextafter (-250.0f, 0.0f), true },
        { -1.0f, -1.001f, false },
        { 1.0e30f, std::nextafter (1.0e30f, inf), true },
        // Near zero the smallest normal number is the tolerance.
        { 0.0f, limits::denorm_min(), true },
        { 0.0f, -limits::min(), true },
        { 0.0f, 2.0f * limits::min(), false },
        { 0.0f, -0.0f, true },
        // Non-finite values are equal only when they compare equal.
        { inf, inf, true },
        { -inf, -inf, true },
        { inf, -inf, false },
        { inf, limits::max(), false },
        { nan, nan, false },
        { nan, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (approxEqual (c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ (approxEqual (c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }

    EXPECT_TRUE (approxEqual (0.1 + 0.2, 0.3));
    EXPECT_FALSE (approxEqual (1.0, 1.0 + 1.0e-9));
}
} // namespace tarvo::test
