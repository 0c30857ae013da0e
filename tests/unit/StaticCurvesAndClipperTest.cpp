#include "engine/CubicClipper.h"
#include "engine/StaticCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo
{
namespace
{
TEST (StaticCurves, KneeAndSlopes)
{
    struct Case { float level, threshold, ratio, knee, feedback, feedForward; };
    const Case cases[] = {
        { -30.0f, -24.0f, 4.0f, 6.9f, 0.0f, 0.0f },              // below the knee
        { -24.0f, -24.0f, 4.0f, 6.9f, 2.5875f, 0.646875f },      // knee centre: s (k/2)^2 / 2k
        { -14.0f, -24.0f, 4.0f, 6.9f, 30.0f, 7.5f },             // above: s x
        { -19.0f, -24.0f, 20.0f, 0.0f, 95.0f, 4.75f },           // hard knee
        { -24.0f, -24.0f, 20.0f, 0.0f, 0.0f, 0.0f },
        { 0.0f, -24.0f, 1.0f, 6.9f, 0.0f, 0.0f },                // ratio 1 never reduces
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (feedbackGainReductionDb (c.level, c.threshold, c.ratio, c.knee), c.feedback, 1.0e-4f) << c.level;
        EXPECT_NEAR (feedForwardGainReductionDb (c.level, c.threshold, c.ratio, c.knee), c.feedForward, 1.0e-5f) << c.level;
    }
}

float clipOnce (float previous, float x, bool antiAliased, ClipTest test)
{
    ClipperState s;
    s.setTo (previous, previous);
    return cubicClip (s, Vec4::pair (x, x), antiAliased, test).lane (0);
}

// Mean of f over [a, b]: what the anti-aliased forms approximate.
double meanOfShape (double a, double b)
{
    const auto F = [] (double x)
    {
        const double ax = std::fabs (x);
        return ax < 1.0 ? x * x / 2.0 - x * x * x * x / 12.0 : 2.0 * ax / 3.0 - 0.25;
    };
    return (F (b) - F (a)) / (b - a);
}

TEST (CubicClipper, PlainFormIsTheCubicWithFlatShoulders)
{
    struct Case { float x, y; };
    const Case cases[] = { { 0.0f, 0.0f }, { 0.5f, 0.5f - 0.125f / 3.0f }, { -0.5f, -(0.5f - 0.125f / 3.0f) },
                           { 1.0f, 2.0f / 3.0f }, { 3.0f, 2.0f / 3.0f }, { -7.0f, -2.0f / 3.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (clipOnce (0.0f, c.x, false, ClipTest::joint), c.y) << c.x;
}

TEST (CubicClipper, AntiAliasedFormsAverageTheCurveOverTheStep)
{
    struct Case { float from, to; };
    const Case cases[] = { { 0.2f, 0.5f }, { -0.9f, 0.9f }, { 0.5f, 2.0f }, { -3.0f, 1.5f }, { 1.2f, 4.0f } };

    for (const auto& c : cases)
        for (ClipTest test : { ClipTest::joint, ClipTest::perLane })
            EXPECT_NEAR (clipOnce (c.from, c.to, true, test), meanOfShape (c.from, c.to), 2.0e-6) << c.from << " -> " << c.to;

    // A step too small for the quotient: f of the midpoint.
    EXPECT_FLOAT_EQ (clipOnce (1.50000f, 1.50005f, true, ClipTest::perLane), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ (clipOnce (0.70000f, 0.70004f, true, ClipTest::joint), cubicShape (0.70002f));
}

TEST (CubicClipper, JointTestUsesTheGeneralFormWhenOneLaneIsLarge)
{
    ClipperState joint;
    joint.setTo (0.2f, 0.5f);
    ClipperState perLane = joint;

    const Vec4 x = Vec4::pair (0.5f, 3.0f);
    const Vec4 yJoint = cubicClip (joint, x, true, ClipTest::joint);
    const Vec4 yPerLane = cubicClip (perLane, x, true, ClipTest::perLane);

    // Lane 0 is small in both tests but takes the difference quotient in the joint one.
    const float closed = (0.5f + 0.2f) * 0.5f - (0.2f * 0.2f + 0.5f * 0.5f) * (0.5f + 0.2f) * (1.0f / 12.0f);
    EXPECT_EQ (yPerLane.lane (0), closed);
    EXPECT_NEAR (yJoint.lane (0), closed, 2.0e-6f);
    EXPECT_EQ (yJoint.lane (1), yPerLane.lane (1));
}

TEST (CubicClipper, ConstantInputGivesExactlyTheCurveInEveryForm)
{
    // The output stage removes its bias with cubicShape(bias): that only cancels to an exact
    // zero when a held input clips to exactly the same number in every form.
    for (float x = -0.999f; x < 1.0f; x += 0.0137f)
    {
        const float expected = cubicShape (x);
        for (ClipTest test : { ClipTest::joint, ClipTest::perLane })
        {
            EXPECT_EQ (clipOnce (x, x, true, test), expected) << x;
            EXPECT_EQ (clipOnce (x, x, false, test), expected) << x;
        }
    }
}
} // namespace
} // namespace tarvo
