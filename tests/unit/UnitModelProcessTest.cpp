#include "UnitModelTestSupport.h"

#include "engine/FastMath.h"
#include "engine/StaticCurves.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

// Runs n samples of a constant key pair (and silent audio) through the model.
void holdKey (UnitModel& m, float key0, float key1, long n)
{
    const float key[2] = { key0, key1 };
    for (long i = 0; i < n; ++i)
    {
        float l = 0.0f, r = 0.0f;
        m.process (l, r, 1.0f, key, 0.0f);
    }
}

// The reduction a held key level settles at: the feed-forward curve with the ratio grown by
// the reduction itself (up to 32 % at 20 dB).
float settledReductionDb (const UnitModel& m, float keyLevel)
{
    const float levelDb = 20.0f * std::log10 (keyLevel + 1.0e-9f);
    float gr = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        const float r = m.ratio() * (1.0f + 0.32f * std::min (gr * 0.05f, 1.0f));
        gr = feedForwardGainReductionDb (levelDb, m.thresholdDb(), r, m.kneeDb());
    }
    return gr;
}

TEST (UnitModelProcess, HeldKeySettlesOnTheStaticCurve)
{
    for (int era = 0; era < 4; ++era)
    {
        for (int mask : { 1, 2, 5, 8, 15 })
        {
            for (float keyDb : { -30.0f, -22.0f, -12.0f, 0.0f })
            {
                UnitSettings s = settingsWith (mask, era, 5);
                s.releaseMs = 50.0f;
                auto m = makeModel (s);
                const float key = dbToGain (keyDb);
                holdKey (*m, key, key, static_cast<long> (kTestRate * 1.5));

                const float expected = settledReductionDb (*m, key);
                // The fast log2 is within 0.008 dB; the curve scales that by at most its slope (< 1).
                EXPECT_NEAR (m->laneGrDb[0], expected, 0.01f + 1.0e-3f * expected)
                    << "era " << era << " mask " << mask << " key " << keyDb << " dB";
                EXPECT_EQ (m->laneGrDb[0], m->laneGrDb[1]);
                EXPECT_EQ (m->gainReductionDb(), m->laneGrDb[0]);
            }
        }
    }
}

TEST (UnitModelProcess, FeedbackCurveHasTheSlopeRatioMinusOne)
{
    // Without a key the detector hears the unit's own output: 10 dB more input gives about
    // 10 (r - 1) / r dB more reduction well above the threshold.
    UnitSettings s = settingsWith (2, 1, 1);   // 8:1, plain voicing
    s.releaseMs = 1100.0f;
    const auto peakReduction = [&] (float amplitude)
    {
        auto m = makeModel (s);
        float peak = 0.0f;
        const long n = static_cast<long> (kTestRate);
        for (long i = 0; i < n; ++i)
        {
            float l = sineSample (200.0, i, kTestRate, amplitude), r = l;
            m->process (l, r, 1.0f, nullptr, 0.0f);
            if (i > n / 2)
                peak = std::max (peak, m->laneGrDb[0]);
        }
        return peak;
    };

    const float step = peakReduction (dbToGain (-4.0f)) - peakReduction (dbToGain (-14.0f));
    EXPECT_NEAR (step, 10.0f * 7.0f / 8.0f, 0.6f);
}

TEST (UnitModelProcess, SmallSignalsPassAtUnityGain)
{
    for (int voicing = 1; voicing <= 5; ++voicing)
    {
        for (int era = 0; era < 4; ++era)
        {
            for (bool antiAliased : { false, true })
            {
                auto m = makeModel (settingsWith (0, era, voicing));
                m->setAntiAliasing (antiAliased);
                const LaneGains g = sineGainsDb (*m, 1000.0, 0.01f, 0.5, 0.2);
                const double tolerance = era == 2 ? 0.25 : 0.07;   // Rev F's presence lifts 1 kHz a little
                EXPECT_NEAR (g.left, 0.0, tolerance) << "voicing " << voicing << " era " << era << " aa " << antiAliased;
                EXPECT_EQ (g.left, g.right);
            }
        }
    }
}

TEST (UnitModelProcess, ZeroInGivesExactlyZeroOutAfterLoudMaterial)
{
    const juce::ScopedNoDenormals noDenormals;   // as on the audio thread

    for (int voicing = 1; voicing <= 5; ++voicing)
    {
        for (int era = 0; era < 4; ++era)
        {
            for (bool antiAliased : { false, true })
            {
                UnitSettings s = settingsWith (15, era, voicing);
                s.tolerance = 2;   // a biased output stage off its nominal values
                s.serial = 77;
                auto m = makeModel (s);
                m->setAntiAliasing (antiAliased);
                sineGainsDb (*m, 100.0, 1.0f, 0.5, 0.1, 4.0f);

                for (long n = 0; n < static_cast<long> (kTestRate * 3.0); ++n)   // the couplings settle
                {
                    float l = 0.0f, r = 0.0f;
                    m->process (l, r, 4.0f, nullptr, 0.0f);
                }

                m->flushTinyStates (1.0e-20f);   // what the engine does after silent input

                for (int n = 0; n < 1000; ++n)
                {
                    float l = 0.0f, r = 0.0f;
                    m->process (l, r, 4.0f, nullptr, 0.0f);
                    ASSERT_EQ (l, 0.0f) << "voicing " << voicing << " era " << era << " aa " << antiAliased;
                    ASSERT_EQ (r, 0.0f) << "voicing " << voicing << " era " << era << " aa " << antiAliased << " n " << n;
                }
            }
        }
    }
}

TEST (UnitModelProcess, LinkModes)
{
    const float loud = dbToGain (-6.0f);
    const float quiet = dbToGain (-30.0f);
    const float key[2] = { loud, quiet };

    struct Case { int voicing; float link; bool dualMono; const char* what; };
    const Case cases[] = {
        { 3, 1.0f, false, "levels linked to the louder lane" },
        { 5, 1.0f, false, "reductions linked to their mean" },
        { 5, 1.0f, true, "dual mono: independent" },
        { 3, 0.5f, false, "partial level link" },
    };

    for (const auto& c : cases)
    {
        UnitSettings s = settingsWith (1, 1, c.voicing);
        s.link = c.link;
        s.dualMono = c.dualMono;
        auto m = makeModel (s);
        holdKey (*m, loud, quiet, static_cast<long> (kTestRate * 2.0));

        // Applied reduction per lane, read through a small tone (the colour stage is unity there).
        const LaneGains g = sineGainsDb (*m, 1000.0, 0.001f, 0.3, 0.1, 1.0f, key);
        const double appliedL = -g.left;
        const double appliedR = -g.right;
        const double tolerance = 0.08;

        if (c.voicing == 3 && c.link >= 0.999f)
        {
            EXPECT_EQ (m->laneGrDb[0], m->laneGrDb[1]) << c.what;
            EXPECT_NEAR (appliedL, m->laneGrDb[0], tolerance) << c.what;
            EXPECT_NEAR (appliedR, m->laneGrDb[0], tolerance) << c.what;
            EXPECT_GT (m->laneGrDb[0], 5.0f);
        }
        else if (c.voicing == 5 && ! c.dualMono)
        {
            const double mean = 0.5 * (m->laneGrDb[0] + m->laneGrDb[1]);
            EXPECT_GT (m->laneGrDb[0], m->laneGrDb[1] + 5.0f) << c.what;
            EXPECT_NEAR (appliedL, mean, tolerance) << c.what;
            EXPECT_NEAR (appliedR, mean, tolerance) << c.what;
        }
        else if (c.dualMono)
        {
            EXPECT_NEAR (appliedL, m->laneGrDb[0], tolerance) << c.what;
            EXPECT_NEAR (appliedR, m->laneGrDb[1], tolerance) << c.what;
            EXPECT_EQ (m->laneGrDb[1], 0.0f) << c.what;   // -30 dB is below the threshold
        }
        else
        {
            // Half way (in dB) from the quiet lane's level to the louder one.
            EXPECT_GT (m->laneGrDb[1], 0.0f) << c.what;
            EXPECT_LT (m->laneGrDb[1], m->laneGrDb[0]) << c.what;
            EXPECT_NEAR (m->laneGrDb[1], settledReductionDb (*m, dbToGain (-18.0f)), 0.05f) << c.what;
        }
    }
}

TEST (UnitModelProcess, LookaheadFloorAppliesWithoutShowingOnTheMeter)
{
    auto m = makeModel (settingsWith (1, 1, 5));
    const LaneGains g = sineGainsDb (*m, 1000.0, 0.001f, 0.3, 0.1, 1.0f, nullptr, 6.0f);
    EXPECT_NEAR (g.left, -6.0, 0.06);
    EXPECT_NEAR (g.right, -6.0, 0.06);
    EXPECT_EQ (m->laneGrDb[0], 0.0f);
    EXPECT_EQ (m->gainReductionDb(), 0.0f);
}

TEST (UnitModelProcess, AllButtonsDelayTheAttackAfterAQuietSpell)
{
    struct Case { int mask; float delayMs; };
    const Case cases[] = { { 15, 0.6f }, { 7, 0.2f }, { 1, 0.0f } };

    for (const auto& c : cases)
    {
        auto m = makeModel (settingsWith (c.mask, 1, 5));
        const long delay = std::lround (c.delayMs * 0.001 * kTestRate);
        ASSERT_EQ (m->attackDelayLength, delay);

        holdKey (*m, 0.0f, 0.0f, static_cast<long> (kTestRate * 0.06));   // more than 50 ms idle

        for (long n = 0; n < delay; ++n)
        {
            holdKey (*m, 1.0f, 1.0f, 1);
            ASSERT_EQ (m->laneGrDb[0], 0.0f) << "mask " << c.mask << " sample " << n;
        }

        holdKey (*m, 1.0f, 1.0f, 1);
        EXPECT_GT (m->laneGrDb[0], 0.0f) << "mask " << c.mask;
    }

    // Without the quiet spell the attack starts at once.
    auto busy = makeModel (settingsWith (15, 1, 5));
    holdKey (*busy, 0.0f, 0.0f, static_cast<long> (kTestRate * 0.04));
    holdKey (*busy, 1.0f, 1.0f, 1);
    EXPECT_GT (busy->laneGrDb[0], 0.0f);
}

TEST (UnitModelProcess, ColourOnlyKeepsUnityGainAndFollowsTheAverageReduction)
{
    UnitSettings s = settingsWith (1, 1, 5);
    s.colorOnly = true;
    auto m = makeModel (s);
    const LaneGains g = sineGainsDb (*m, 1000.0, dbToGain (-6.0f), 2.0, 0.2);

    EXPECT_EQ (m->gainReductionDb(), 0.0f);
    EXPECT_GT (m->laneGrDb[0], 3.0f);             // the detector still runs on the virtual output
    EXPECT_LT (m->averageGainSmoothed, 0.9f);
    EXPECT_NEAR (g.left, 20.0 * std::log10 (m->averageGainSmoothed), 0.5);
}

TEST (UnitModelProcess, SkippingMatchesProcessingSilence)
{
    auto running = makeModel (settingsWith (1, 1, 5));
    auto skipped = std::make_unique<UnitModel> (*running);

    for (int n = 0; n < 1237; ++n)
    {
        float l = 0.0f, r = 0.0f;
        running->process (l, r, 1.0f, nullptr, 0.0f);
    }
    skipped->skipSamples (1237);

    EXPECT_EQ (skipped->controlCounter, running->controlCounter);
    EXPECT_EQ (skipped->idleCount[0], running->idleCount[0]);
}

TEST (UnitModelProcess, NonFiniteInputRecoversAtOnce)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (int voicing : { 1, 3, 5 })
    {
        for (float bad : { nan, inf, -inf })
        {
            for (bool keyed : { false, true })
            {
                auto m = makeModel (settingsWith (15, 2, voicing));
                sineGainsDb (*m, 440.0, 0.5f, 0.1, 0.05);

                float l = bad, r = 0.3f;
                const float badKey[2] = { bad, bad };
                m->process (l, r, 1.0f, keyed ? badKey : nullptr, 0.0f);
                EXPECT_TRUE (std::isfinite (l) && std::isfinite (r)) << voicing << " " << bad << " keyed " << keyed;

                for (int n = 0; n < 2000; ++n)
                {
                    const float key[2] = { 0.2f, 0.2f };
                    float x = sineSample (440.0, n, kTestRate, 0.5f), y = x;
                    m->process (x, y, 1.0f, keyed ? key : nullptr, 0.0f);
                    ASSERT_TRUE (std::isfinite (x) && std::isfinite (y)) << voicing << " " << bad << " sample " << n;
                }

                EXPECT_TRUE (std::isfinite (m->laneGrDb[0]) && std::isfinite (m->listen[0]));
            }
        }
    }
}

TEST (UnitModelProcess, GainReductionStaysBoundedForHugeFiniteInput)
{
    auto m = makeModel (settingsWith (15, 1, 5));
    for (int n = 0; n < 1000; ++n)
    {
        float l = 1.0e30f, r = -1.0e30f;
        m->process (l, r, 1.0f, nullptr, 0.0f);
        ASSERT_TRUE (std::isfinite (l) && std::isfinite (r));
    }
    EXPECT_LE (m->laneGrDb[0], 200.0f);
}
} // namespace
} // namespace tarvo
