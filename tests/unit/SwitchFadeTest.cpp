/*
 * Tests the gain envelope that surrounds a processing switch. A request starts a fade-out over a
 * given number of samples, and the gain then holds at zero until the switch is applied. After
 * clearPending and startFadeIn, the gain rises back to unity. Each test pulls gains one sample at
 * a time through nextGain. The tests also check that a cancel, or a new request made during a
 * fade-in, turns the envelope around from the level already reached instead of jumping.
 */
#include "engine/SwitchFade.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvo
{
namespace
{
// Each nextGain call advances the fade by one sample, so the vector holds the envelope in sample
// order.
std::vector<float> run (SwitchFade& fade, int n)
{
    std::vector<float> gains;
    for (int i = 0; i < n; ++i)
        gains.push_back (fade.nextGain());
    return gains;
}

TEST (SwitchFade, IdleIsUnity)
{
    SwitchFade fade;
    EXPECT_FALSE (fade.isFading());
    for (const float g : run (fade, 10))
        EXPECT_EQ (g, 1.0f);
}

TEST (SwitchFade, FadesOutToSilenceThenWaitsForTheSwitch)
{
    SwitchFade fade;
    // The first three arguments become pendingOversamplingIndex, pendingLookahead and
    // pendingLookaheadWindow, as the last test reads back. The fourth is the fade length in
    // samples, here 960.
    fade.request (2, -1, 0, 960);
    ASSERT_TRUE (fade.isPending());
    EXPECT_EQ (fade.samplesUntilSwitch(), 960);

    const auto gains = run (fade, 960);
    EXPECT_EQ (gains.front(), 1.0f);
    // Sample 480 of a 960-sample fade must sit at 0.5, so the curve passes through its midpoint at
    // half gain.
    EXPECT_NEAR (gains[480], 0.5f, 1.0e-6f);
    for (size_t i = 1; i < gains.size(); ++i)
        EXPECT_LT (gains[i], gains[i - 1]);
    EXPECT_LT (gains.back(), 1.0e-4f);

    EXPECT_TRUE (fade.isReadyToApply());
    EXPECT_EQ (fade.samplesUntilSwitch(), 0);
    EXPECT_EQ (fade.nextGain(), 0.0f);   // silent until the switch is applied
}

TEST (SwitchFade, FadeInAfterTheSwitchRisesFromSilence)
{
    SwitchFade fade;
    fade.request (1, -1, 0, 4);
    // Four samples of a four-sample fade-out reach the ready state. The test then clears the
    // pending switch before starting the fade-in.
    run (fade, 4);
    fade.clearPending();
    fade.startFadeIn (1440);
    // 1441 gains are taken: the 1440 steps of the fade-in plus one more, which must already be
    // exactly unity.
    const auto gains = run (fade, 1441);
    EXPECT_EQ (gains.front(), 0.0f);
    for (size_t i = 1; i < 1440; ++i)
        EXPECT_GT (gains[i], gains[i - 1]);
    EXPECT_EQ (gains.back(), 1.0f);
    EXPECT_FALSE (fade.isFading());
}

TEST (SwitchFade, CancelTurnsTheFadeOutAroundAtTheLevelReached)
{
    SwitchFade fade;
    fade.request (2, -1, 0, 960);
    const auto down = run (fade, 300);
    fade.cancelPending();
    EXPECT_FALSE (fade.isPending());
    // 300 of the 960 fade-out samples have run, so the rise back is given the same 300 samples.
    EXPECT_EQ (fade.fadeInCount, 300);

    const auto up = run (fade, 300);
    EXPECT_NEAR (up.front(), down.back(), 0.01f);   // no jump at the turn
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_GT (up[i], up[i - 1]);
    EXPECT_EQ (fade.nextGain(), 1.0f);
}

TEST (SwitchFade, NewRequestDuringAFadeInFadesOutFromTheLevelReached)
{
    SwitchFade fade;
    fade.startFadeIn (1440);
    const auto up = run (fade, 720);   // half way up
    fade.request (0, -1, 0, 960);
    const auto down = run (fade, 480);
    EXPECT_NEAR (down.front(), up.back(), 0.01f);   // never jumps back up to 1
    EXPECT_LT (down.front(), 0.6f);
    for (size_t i = 1; i < down.size(); ++i)
        EXPECT_LE (down[i], down[i - 1]);
    EXPECT_TRUE (fade.isReadyToApply());
}

TEST (SwitchFade, SecondRequestReplacesThePendingValuesAndKeepsTheFadeRunning)
{
    SwitchFade fade;
    fade.request (2, -1, 0, 960);
    run (fade, 100);
    fade.request (1, 96, 24, 960);
    EXPECT_EQ (fade.pendingOversamplingIndex, 1);
    EXPECT_EQ (fade.pendingLookahead, 96);
    EXPECT_EQ (fade.pendingLookaheadWindow, 24);
    // 960 minus the 100 samples already run: the replacing request keeps the running fade's
    // remaining count instead of restarting it.
    EXPECT_EQ (fade.fadeOutCount, 860);
}
} // namespace
} // namespace tarvo
