#include "UnitModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

struct OutputLevel
{
    double rmsDb;
    double peakDb;
};

OutputLevel outputLevel (const UnitSettings& s, float inputDb, float outputGain)
{
    auto m = makeModel (s);
    const double rate = m->sampleRate;
    const long total = static_cast<long> (rate * 0.6);
    const long from = total - static_cast<long> (rate * 0.2);
    const float amplitude = dbToGain (inputDb);
    double sum = 0.0;
    float peak = 0.0f;

    for (long n = 0; n < total; ++n)
    {
        float l = sineSample (100.0, n, rate, amplitude), r = l;
        m->process (l, r, outputGain, nullptr, 0.0f);
        if (n >= from)
        {
            sum += static_cast<double> (l) * l;
            peak = std::max (peak, std::fabs (l));
        }
    }

    return { 10.0 * std::log10 (sum / static_cast<double> (total - from)), 20.0 * std::log10 (peak) };
}

TEST (UnitModelOutput, LevelNeverFallsAsTheInputRises)
{
    // At +24 dB output an uncompressed signal drives the output stage far past the turning point
    // of its cubic, where it used to fold back (several dB less output for more input) and then
    // invert. The output filters reshape the held wave a little, hence the 0.1 dB allowance.
    const float outputGain = dbToGain (24.0f);

    const auto expectRising = [&] (const UnitSettings& s, float fromDb, float toDb, float stepDb, bool checkPeak)
    {
        OutputLevel highest { -1000.0, -1000.0 };

        for (float inputDb = fromDb; inputDb <= toDb; inputDb += stepDb)
        {
            const OutputLevel level = outputLevel (s, inputDb, outputGain);
            const auto where = ::testing::Message() << "voicing " << s.voicing << " era " << s.era << " mask "
                                                    << s.ratioMask << " at " << inputDb << " dBFS";
            EXPECT_GE (level.rmsDb, highest.rmsDb - 0.1) << where;
            if (checkPeak)
            {
                EXPECT_GE (level.peakDb, highest.peakDb - 0.1) << where;
            }
            highest = { std::max (highest.rmsDb, level.rmsDb), std::max (highest.peakDb, level.peakDb) };
        }
    };

    // The output stage alone, from quiet to what +24 dB of input drive makes of a full-scale sine.
    for (int voicing : { 2, 5 })
        for (int era = 0; era < 4; ++era)
            expectRising (settingsWith (0, era, voicing), -40.0f, 30.0f, 2.0f, false);

    // The default unit.
    expectRising (UnitSettings {}, -40.0f, 6.0f, 1.0f, true);
}

TEST (UnitModelOutput, OutputCubicHoldsItsPeakBeyondTheTurningPoint)
{
    // A huge output gain drives W far past the turning point (2.82): the cubic holds its peak
    // 2/3 x 2.82 = 1.88 instead of folding back and inverting.
    UnitSettings s = settingsWith (0, 1, 2);
    auto m = makeModel (s);
    float peak = 0.0f;
    for (long n = 0; n < static_cast<long> (kTestRate * 0.3); ++n)
    {
        float l = sineSample (100.0, n, kTestRate, 0.5f), r = l;
        m->process (l, r, 100.0f, nullptr, 0.0f);
        if (n > static_cast<long> (kTestRate * 0.2))
            peak = std::max (peak, l);
    }
    EXPECT_GT (peak, 1.7f);
    EXPECT_LT (peak, 2.1f);
}

struct PairRun
{
    std::unique_ptr<UnitModel> reference, a, b;
};

PairRun pairRun (UnitSettings s, bool antiAliased)
{
    s.dualMono = true;   // the single-lane form links nothing
    PairRun run { makeModel (s), makeModel (s), makeModel (s) };
    for (auto* m : { run.reference.get(), run.a.get(), run.b.get() })
        m->setAntiAliasing (antiAliased);
    return run;
}

TEST (UnitModelPair, MatchesTheSingleModelWhenBothChannelsHaveTheSameSettings)
{
    struct Case { int mask, era, voicing; bool antiAliased; float amplitude; bool keyed; };
    const Case cases[] = {
        { 1, 1, 5, false, 0.9f, false }, { 15, 2, 4, false, 0.9f, false }, { 5, 0, 3, false, 0.9f, true },
        { 8, 3, 1, false, 0.9f, false }, { 1, 1, 5, true, 0.2f, false },  { 15, 0, 2, true, 0.2f, true },
    };

    for (const auto& c : cases)
    {
        UnitSettings s = settingsWith (c.mask, c.era, c.voicing);
        s.punch = 0.5f;
        s.tolerance = 1;
        s.serial = 1;   // both channels of the unit alike
        PairRun run = pairRun (s, c.antiAliased);

        for (long n = 0; n < static_cast<long> (kTestRate * 0.2); ++n)
        {
            const float x = sineSample (300.0, n, kTestRate, c.amplitude);
            const float y = sineSample (170.0, n, kTestRate, 0.7f * c.amplitude);
            const float keys[2] = { 0.5f * y, 0.5f * x };

            float l = x, r = y;
            run.reference->process (l, r, 1.5f, c.keyed ? keys : nullptr, 0.5f);

            float pl = x, pr = y;
            UnitModel::processPair (*run.a, *run.b, pl, pr, 1.5f, 1.5f, c.keyed ? &keys[0] : nullptr,
                                    c.keyed ? &keys[1] : nullptr, 0.5f);

            ASSERT_EQ (pl, l) << "mask " << c.mask << " era " << c.era << " voicing " << c.voicing << " sample " << n;
            ASSERT_EQ (pr, r) << "mask " << c.mask << " era " << c.era << " voicing " << c.voicing << " sample " << n;
        }

        EXPECT_EQ (run.a->laneGrDb[0], run.reference->laneGrDb[0]);
        EXPECT_EQ (run.b->laneGrDb[1], run.reference->laneGrDb[1]);
        EXPECT_EQ (run.a->partner, run.b.get());
    }
}

TEST (UnitModelPair, PairSetFollowsCoefficientChanges)
{
    UnitSettings s = settingsWith (1, 1, 5);
    auto a = makeModel (s);
    auto b = makeModel (s);
    float l = 0.1f, r = 0.1f;
    UnitModel::processPair (*a, *b, l, r, 1.0f, 1.0f, nullptr, nullptr, 0.0f);
    const float before = a->pairPacked.fetEven.v[1];

    s.fetDrive = 0.9f;   // only b changes, and only a gliding drive
    b->update (s);
    for (int n = 0; n < 10000; ++n)
        UnitModel::processPair (*a, *b, l, r, 1.0f, 1.0f, nullptr, nullptr, 0.0f);

    EXPECT_EQ (a->pairPacked.fetEven.v[1], b->packed.fetEven.v[1]);
    EXPECT_NE (a->pairPacked.fetEven.v[1], before);
    EXPECT_EQ (a->pairPacked.fetEven.v[0], a->packed.fetEven.v[0]);
}

TEST (UnitModelPair, DifferentColourStagesRunEachModelOnItsOwnChannel)
{
    const UnitSettings sa = settingsWith (1, 1, 5);
    const UnitSettings sb = settingsWith (4, 0, 1);
    auto a = makeModel (sa), b = makeModel (sb);
    auto soloA = makeModel (sa), soloB = makeModel (sb);
    ASSERT_NE (a->stageFlags, b->stageFlags);

    for (long n = 0; n < 5000; ++n)
    {
        const float x = sineSample (300.0, n, kTestRate, 0.8f);
        const float y = sineSample (90.0, n, kTestRate, 0.6f);
        float l = x, r = y;
        UnitModel::processPair (*a, *b, l, r, 2.0f, 0.5f, nullptr, nullptr, 0.0f);

        float al = x, ar = x, bl = y, br = y;
        soloA->process (al, ar, 2.0f, nullptr, 0.0f);
        soloB->process (bl, br, 0.5f, nullptr, 0.0f);
        ASSERT_EQ (l, al) << n;
        ASSERT_EQ (r, br) << n;
    }
}

TEST (UnitModelPair, NonFiniteInputRecoversAtOnce)
{
    auto a = makeModel (settingsWith (15, 1, 5));
    auto b = makeModel (settingsWith (15, 1, 5));
    float l = std::numeric_limits<float>::quiet_NaN(), r = 0.5f;
    UnitModel::processPair (*a, *b, l, r, 1.0f, 1.0f, nullptr, nullptr, 0.0f);
    EXPECT_TRUE (std::isfinite (l) && std::isfinite (r));

    for (int n = 0; n < 1000; ++n)
    {
        float x = sineSample (200.0, n, kTestRate, 0.5f), y = x;
        UnitModel::processPair (*a, *b, x, y, 1.0f, 1.0f, nullptr, nullptr, 0.0f);
        ASSERT_TRUE (std::isfinite (x) && std::isfinite (y)) << n;
    }
}

// The largest reduction during the first 50 ms after an abrupt +12 dB step, above the largest
// reduction once it has settled (the last 150 ms of 0.5 s).
float onsetOvershootDb (const UnitSettings& s, double rate, float baseDb)
{
    auto m = makeModel (s, rate);
    const long before = static_cast<long> (rate * 0.35);
    const long after = static_cast<long> (rate * 0.5);
    const float base = dbToGain (baseDb);
    float early = 0.0f, settled = 0.0f;

    for (long n = 0; n < before + after; ++n)
    {
        float l = sineSample (1000.0, n, rate, n < before ? base : 3.98107f * base), r = l;
        m->process (l, r, 1.0f, nullptr, 0.0f);
        const long since = n - before;
        if (since >= 0 && since < static_cast<long> (rate * 0.05))
            early = std::max (early, m->laneGrDb[0]);
        if (since >= static_cast<long> (rate * 0.35))
            settled = std::max (settled, m->laneGrDb[0]);
    }

    return early - settled;
}

TEST (UnitModelGainPath, FastAttackDoesNotOverCorrectAnAbruptOnset)
{
    // Below 90 kHz every button combination has an attack floor: without it 44.1 kHz over-corrects
    // by up to 10 dB (voicing 3, buttons 1 + 2 + 3). From 90 kHz on only the all-buttons mode has
    // one, and the worst case stays at 2.9 dB.
    for (const double rate : { 44100.0, 90000.0 })
        for (int voicing = 1; voicing <= 5; ++voicing)
            for (int era = 0; era < 4; ++era)
                for (int mask = 1; mask < 16; ++mask)
                {
                    UnitSettings s = settingsWith (mask, era, voicing);
                    s.attackUs = 20.0f;
                    for (float baseDb : { -24.0f, -18.0f })
                        EXPECT_LT (onsetOvershootDb (s, rate, baseDb), 3.0f) << rate << " Hz, voicing " << voicing
                            << " era " << era << " mask " << mask << " from " << baseDb << " dBFS";
                }
}
} // namespace
} // namespace tarvo
