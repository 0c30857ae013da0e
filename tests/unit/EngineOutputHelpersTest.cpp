/*
 * Tests four small output-stage helpers in isolation: the output soft clipper's knee, ceiling and
 * symmetry; the mid-side encode/decode pair; the delta normaliser's cancellation of the wet path's
 * static gain in each routing; and the live auto-gain's tracking, limit and return to unity. The
 * tests share no state. Inside the auto-gain test each phase starts from the gain the previous
 * phase left.
 */
#include "engine/DeltaNormaliser.h"
#include "engine/LiveAutoGain.h"
#include "engine/MidSide.h"
#include "engine/OutputClipper.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo
{
namespace
{
TEST (OutputClipper, TransparentToPlus15ThenBelowPlus21)
{
    EXPECT_EQ (outputSoftClip (0.5f), 0.5f);
    EXPECT_EQ (outputSoftClip (5.6f), 5.6f);
    EXPECT_EQ (outputSoftClip (-5.6f), -5.6f);
    // By the test's name the knee is +15 dB (10^(15/20) ≈ 5.6234) and the ceiling +21 dB
    // (10^(21/20) ≈ 11.2202).
    EXPECT_NEAR (kOutputClipKnee, 5.6234f, 1.0e-4f);
    EXPECT_NEAR (kOutputClipCeiling, 11.2202f, 1.0e-3f);
    EXPECT_NEAR (outputSoftClip (10.0f), 9.2828f, 2.0e-3f);          // +20 dBFS leaves at about +19.35
    // A tolerance of 0 makes this an exact check that the curve is odd-symmetric.
    EXPECT_NEAR (outputSoftClip (-10.0f), -outputSoftClip (10.0f), 0.0f);
    // Inputs from just above the knee up to 1e6 must all land strictly between knee and ceiling.
    for (const float x : { 6.0f, 20.0f, 100.0f, 1.0e6f })
    {
        EXPECT_LE (outputSoftClip (x), kOutputClipCeiling);
        EXPECT_GT (outputSoftClip (x), kOutputClipKnee);
    }
}

TEST (MidSide, EncodeThenDecodeIsIdentity)
{
    for (const auto& [l, r] : { std::pair { 0.25f, -0.5f }, std::pair { 1.0f, 1.0f }, std::pair { -0.75f, 0.125f } })
    {
        float a = l, b = r;
        encodeMidSide (a, b);
        // The chosen values are exact in float, so EXPECT_EQ holds: 0.25 and -0.5 encode to -0.125
        // and 0.375, and decode back to 0.25 and -0.5.
        EXPECT_EQ (a, (l + r) * 0.5f);
        EXPECT_EQ (b, (l - r) * 0.5f);
        decodeMidSide (a, b);
        EXPECT_EQ (a, l);
        EXPECT_EQ (b, r);
    }
}

TEST (DeltaNormaliser, CancelsTheStaticGainOfTheRoutingInUse)
{
    WetPathGains g;
    g.input = 2.0f;
    g.output = 0.5f;        // K
    g.unit2Output = 0.25f;  // D
    g.unit2Input = 0.8f;    // J
    g.unitBlend = 0.3f;     // e
    g.sideInput = 1.5f;     // H
    g.sideOutput = 0.6f;    // G
    g.sideUnit2Input = 0.9f;// Fs
    g.sideUnit2Output = 0.7f;// E

    struct Row { bool serial, parallel, linked; float first, second; };
    const float K = 0.5f, D = 0.25f, J = 0.8f, e = 0.3f, H = 1.5f, G = 0.6f, Fs = 0.9f, E = 0.7f;
    // Each row holds the static gain the main path (first) and side path (second) apply in that
    // routing; the normaliser must be its reciprocal with the factor 2, e.g. single linked:
    // n.first = 1 / (2 · 0.5) = 1.
    const Row rows[] = {
        { false, false, true,  K, G },
        { true,  false, true,  J * K, Fs * G },
        { true,  false, false, K * J * D, G * Fs * E },
        { false, true,  true,  (1 - e) * K + e * J * K, (1 - e) * G + e * Fs * G },
        { false, true,  false, (1 - e) * K + e * J * D, (1 - e) * G + e * Fs * E },
    };
    for (const auto& r : rows)
    {
        Routing routing;
        routing.serial = r.serial;
        routing.parallel = r.parallel;
        routing.unitsLinked = r.linked;
        const auto n = deltaNormalisers (routing, g, true);
        EXPECT_NEAR (n.first * 2.0f * r.first, 1.0f, 1.0e-6f) << r.serial << r.parallel << r.linked;
        EXPECT_NEAR (n.second * 2.0f * H * r.second, 1.0f, 1.0e-6f) << r.serial << r.parallel << r.linked;
        // With the third argument false, the second normaliser is expected to equal the first in
        // every routing.
        EXPECT_EQ (deltaNormalisers (routing, g, false).second, n.first);
    }

    // The nuke layer runs at K on the input and blends toward it.
    Routing serial;
    serial.serial = serial.unitsLinked = true;
    g.nukeBlend = 0.25f;
    const float units = J * K;
    // Here J·K = 0.4, blended a quarter of the way toward K = 0.5, gives 0.425, so the normaliser
    // must be 1 / 0.85.
    EXPECT_NEAR (deltaNormalisers (serial, g, false).first * 2.0f * (units + (K - units) * 0.25f), 1.0f, 1.0e-6f);
}

TEST (LiveAutoGain, BringsTheOutputToTheDryLevelThenBackToExactlyOne)
{
    LiveAutoGain ag;
    ag.prepare (48000.0);
    float gain = 1.0f;
    // Three seconds at 48 kHz is long enough for the gain to settle near 2.0.
    for (int i = 0; i < 48000 * 3; ++i)
        gain = ag.step (0.5f, 0.125f, true);   // output 6 dB below dry
    EXPECT_NEAR (gain, 2.0f, 0.01f);

    // A 40 dB gap is limited to +24 dB.
    for (int i = 0; i < 48000 * 3; ++i)
        gain = ag.step (1.0f, 1.0e-4f, true);
    // 10^1.2 is +24 dB, so the gain stops there, short of the 40 dB gap.
    EXPECT_NEAR (gain, std::pow (10.0f, 1.2f), 0.01f);

    // The loop stops as soon as isRunning(false) turns false, with five seconds as a cap; the gain
    // must then be exactly 1, not merely near it.
    for (int i = 0; i < 48000 * 5 && ag.isRunning (false); ++i)
        ag.step (1.0f, 1.0f, false);
    EXPECT_EQ (ag.gain(), 1.0f);
    EXPECT_FALSE (ag.isRunning (false));
}
} // namespace
} // namespace tarvo
