/*
 * Tests the fast base-2 logarithm and exponential against the standard library, and checks that
 * the vector, four-lane and portable forms give identical bits. Exponentials below the normal
 * range and NaN or -inf inputs are expected to give zero, and large inputs a finite value. It also
 * checks the reciprocal square root on a four-lane vector and the pole coefficient.
 */
#include "engine/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tarvo
{
namespace
{
// Comparing raw bits tells -0 from 0 and lets NaN results match, where comparing floats with ==
// would fail.
uint32_t bitsOf (float x)
{
    uint32_t b;
    std::memcpy (&b, &x, sizeof (b));
    return b;
}

TEST (FastMath, Log2OfPowersOfTwoCarriesThePolynomialOffset)
{
    // Exact powers of two are expected to come out as k plus a fixed offset of 1.07e-5, not as
    // exactly k.
    for (int k : { -30, -10, -1, 0, 1, 7, 20 })
        EXPECT_NEAR (fastLog2 (std::ldexp (1.0f, k)), static_cast<float> (k) + 1.07e-5f, 1.0e-6f) << "2^" << k;
}

TEST (FastMath, Exp2EdgeValues)
{
    struct Case { float x; float expected; };
    // An input of -126 gives exactly 2^-126, the smallest normal float. An input of -126.5 would
    // be subnormal, and the expected result is zero.
    const Case cases[] = {
        { 0.0f, 1.0f },
        { -1.0f, 0.5f },
        { -126.0f, std::ldexp (1.0f, -126) },
        { -126.5f, 0.0f },
        { -1000.0f, 0.0f },
        { 3.0f, 8.0f },
    };

    for (const auto& c : cases)
        EXPECT_EQ (fastExp2 (c.x), c.expected) << "x = " << c.x;

    // 6.0206 dB of gain reduction is half the gain.
    EXPECT_EQ (fastGainFromReductionDb (kDbPerLog2), 0.5f);
}

TEST (FastMath, Exp2NeverReturnsNonFinite)
{
    EXPECT_EQ (fastExp2 (std::nanf ("")), 0.0f);
    EXPECT_EQ (fastExp2 (-INFINITY), 0.0f);
    EXPECT_TRUE (std::isfinite (fastExp2 (INFINITY)));
    EXPECT_TRUE (std::isfinite (fastExp2 (1.0e6f)));
    EXPECT_TRUE (std::isfinite (fastExp2 (127.9f)));
}

TEST (FastMath, ErrorBoundsOverASweep)
{
    float worstLog = 0.0f;
    for (float x = 1.0e-9f; x < 1.0e9f; x *= 1.0007f)
        worstLog = std::max (worstLog, std::fabs (fastLog2 (x) - std::log2 (x)));
    EXPECT_LT (worstLog, 0.0013f);

    float worstExp = 0.0f;
    for (float x = -120.0f; x < 20.0f; x += 0.0013f)
        worstExp = std::max (worstExp, std::fabs (fastExp2 (x) / std::exp2 (x) - 1.0f));
    // This is a relative error, because the results span about 2^-120 to 2^20.
    EXPECT_LT (worstExp, 6.2e-4f);
}

TEST (FastMath, VectorAndPortableFormsAgreeBitForBit)
{
    for (float x = 1.0e-12f; x < 1.0e12f; x *= 1.37f)
        ASSERT_EQ (bitsOf (fastLog2 (x)), bitsOf (portable::fastLog2 (x))) << x;

    for (float x = -130.0f; x < 130.0f; x += 0.173f)
        ASSERT_EQ (bitsOf (fastExp2 (x)), bitsOf (portable::fastExp2 (x))) << x;
}

TEST (FastMath, FourLaneFormsAgreeWithTheScalarOnesBitForBit)
{
    const auto lanes = [] (float a, float b, float c, float d)
    {
        Float4 f { { a, b, c, d } };
        return Vec4::load (f);
    };
    for (float x = 1.0e-12f; x < 1.0e12f; x *= 1.37f)
    {
        const auto y = fastLog2 (lanes (x, x * 1.1f, 1.0f / x, 3.0f * x));
        ASSERT_EQ (bitsOf (y.lane (0)), bitsOf (portable::fastLog2 (x))) << x;
        ASSERT_EQ (bitsOf (y.lane (1)), bitsOf (portable::fastLog2 (x * 1.1f))) << x;
        ASSERT_EQ (bitsOf (y.lane (2)), bitsOf (portable::fastLog2 (1.0f / x))) << x;
        ASSERT_EQ (bitsOf (y.lane (3)), bitsOf (portable::fastLog2 (3.0f * x))) << x;
    }

    const float special[] = { -126.5f, -126.0f, -1.0f, 0.0f, -0.0f, 126.9f, 127.0f, 200.0f, std::nanf (""), -INFINITY, INFINITY };
    for (float x = -130.0f; x < 130.0f; x += 0.173f)
    {
        // Lane 3 cycles through the special values by |(int)x| mod 11. For example, x = -126.3
        // gives 126 % 11 = 5, which selects 126.9f.
        const auto y = fastExp2 (lanes (x, -x, x * 0.5f, special[(size_t) std::abs ((int) x) % std::size (special)]));
        ASSERT_EQ (bitsOf (y.lane (0)), bitsOf (portable::fastExp2 (x))) << x;
        ASSERT_EQ (bitsOf (y.lane (1)), bitsOf (portable::fastExp2 (-x))) << x;
        ASSERT_EQ (bitsOf (y.lane (2)), bitsOf (portable::fastExp2 (x * 0.5f))) << x;
        ASSERT_EQ (bitsOf (y.lane (3)), bitsOf (portable::fastExp2 (special[(size_t) std::abs ((int) x) % std::size (special)]))) << x;
    }
}

TEST (FastMath, RefinedRsqrtIsAccurate)
{
    for (float v : { 1.0e-6f, 0.01f, 1.0f, 2.0f, 17.0f, 1.0e6f })
    {
        // Only lane 0 of the broadcast is checked; r·√v should equal 1 within 1e-5.
        const float r = refinedRsqrt (Vec4::broadcast (v)).lane (0);
        EXPECT_NEAR (r * std::sqrt (v), 1.0f, 1.0e-5f) << v;
    }
}

TEST (FastMath, PoleCoefficients)
{
    EXPECT_EQ (poleCoef (0.0, 48000.0), 0.0f);
    EXPECT_EQ (poleCoef (-1.0, 48000.0), 0.0f);
    // 0.01 s at 48 kHz is 480 samples, so the coefficient is exp(-1/480). A zero or negative time
    // gives 0.
    EXPECT_FLOAT_EQ (poleCoef (0.01, 48000.0), static_cast<float> (std::exp (-1.0 / 480.0)));
}
} // namespace
} // namespace tarvo
