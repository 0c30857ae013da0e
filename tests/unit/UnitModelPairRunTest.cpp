#include "UnitModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

// processPairRun and processQuadRun are processPair arranged over a run (two passes, two pairs in
// one four-lane colour stage), so their outputs, meters and model records match processPair
// sample by sample, bit for bit, whichever path a stretch takes.
struct PairCase
{
    const char* name;
    UnitSettings first, second;   // the first pair (keyed when keyed) and the second (feedback)
    bool keyed;
    bool rampMidway;              // a settings change starts a glide on the first pair halfway
    std::vector<std::pair<int, float>> replaced;
};

UnitSettings with (UnitSettings s, void (*change) (UnitSettings&))
{
    change (s);
    return s;
}

struct Pair
{
    std::unique_ptr<UnitModel> a, b;
};

Pair makePair (const UnitSettings& s)
{
    Pair p { makeModel (s), makeModel (s) };
    p.a->setAntiAliasing (true);
    p.b->setAntiAliasing (true);
    return p;
}

Pair copyOf (const Pair& p)
{
    return { std::make_unique<UnitModel> (*p.a), std::make_unique<UnitModel> (*p.b) };
}

// Records equal but for where the partner pointer points (each copy has its own partner).
bool sameRecord (const UnitModel& x, const UnitModel& y)
{
    UnitModel u = x, v = y;
    u.partner = v.partner = nullptr;
    return std::memcmp (&u, &v, sizeof (UnitModel)) == 0;
}

bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

struct Signals
{
    std::vector<float> left, right, keys, lookahead;
};

Signals signalsFor (const PairCase& c, int n)
{
    Signals s;
    for (int i = 0; i < n; ++i)
    {
        const float quiet = i > n / 2 && i < n / 2 + 300 ? 0.01f : 1.0f;
        s.left.push_back (quiet * sineSample (210.0, i, kTestRate, 6.0f));
        s.right.push_back (quiet * sineSample (330.0, i, kTestRate, 3.0f));
        s.keys.push_back (sineSample (95.0, i, kTestRate, 4.0f));
        s.keys.push_back (sineSample (1300.0, i, kTestRate, 2.0f));
    }
    for (const auto& [index, value] : c.replaced)
        s.left[(size_t) index] = s.right[(size_t) index + 1] = value;
    for (int i = 0; i < n / 2; ++i)
        s.lookahead.push_back (i % 90 < 30 ? 3.0f : 0.0f);
    return s;
}

void startGlide (Pair& p, const UnitSettings& s)
{
    UnitSettings louder = s;
    louder.fetDrive = 0.9f;
    louder.headroomDbfs = -12.0f;
    p.a->update (louder);
    p.b->update (louder);
}

TEST (UnitModelPairRun, MatchesProcessPairSampleBySample)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const UnitSettings plain;
    const UnitSettings nukeLike = with (plain, [] (UnitSettings& s) { s.ratioMask = 15; s.punch = 0.5f; s.era = 2; });
    const UnitSettings keyedLike = with (plain, [] (UnitSettings& s) { s.era = 2; s.scHpfHz = 120.0f; s.scHpfSlope = 2; s.scTiltDb = 3.0f; });
    const PairCase cases[] = {
        { "keyed and feedback", keyedLike, nukeLike, true, false, {} },
        { "both feedback, defaults", plain, plain, false, false, {} },
        { "voicings differ (pair by pair)", plain, with (plain, [] (UnitSettings& s) { s.voicing = 2; }), false, false, {} },
        { "colour only", with (plain, [] (UnitSettings& s) { s.colorOnly = true; }), plain, false, false, {} },
        { "a glide halfway (sample by sample while it moves)", keyedLike, nukeLike, true, true, {} },
        { "non-finite input", keyedLike, nukeLike, true, false, { { 100, nan }, { 301, 0.5f }, { 630, inf }, { 700, -inf } } },
    };
    constexpr int kTotal = 1000;
    const int pieces[] = { 1, 17, 256, 226, 300, 200 };   // 1000 in all, one starting at 500; 300 exceeds one chunk

    for (const auto& c : cases)
    {
        const auto signals = signalsFor (c, kTotal);
        auto firstRun = makePair (c.first), secondRun = makePair (c.second);
        auto firstQuad = copyOf (firstRun), secondQuad = copyOf (secondRun);
        auto firstOne = copyOf (firstRun), secondOne = copyOf (secondRun);

        // Expected: processPair sample by sample, metered as the engine meters.
        auto l1 = signals.left, r1 = signals.right, l2 = signals.left, r2 = signals.right;
        float meter1 = 0.0f, meter2 = 0.0f;
        for (int i = 0; i < kTotal; ++i)
        {
            if (c.rampMidway && i == kTotal / 2)
                startGlide (firstOne, c.first);
            const auto k = (size_t) i;
            const float la = signals.lookahead[k / 2];
            const float* key = c.keyed ? signals.keys.data() + 2 * k : nullptr;
            UnitModel::processPair (*firstOne.a, *firstOne.b, l1[k], r1[k], 0.8f, 0.7f, key, key != nullptr ? key + 1 : nullptr, la);
            meter1 = std::max ({ meter1, firstOne.b->gainReductionDb(), firstOne.a->gainReductionDb(), la });
            UnitModel::processPair (*secondOne.a, *secondOne.b, l2[k], r2[k], 0.9f, 1.1f, nullptr, nullptr, la);
            meter2 = std::max ({ meter2, secondOne.b->gainReductionDb() * 0.5f, secondOne.a->gainReductionDb() * 0.5f });
        }

        // Runs: the pairs one at a time, and both in one four-lane run.
        auto pl1 = signals.left, pr1 = signals.right, pl2 = signals.left, pr2 = signals.right;
        auto ql1 = signals.left, qr1 = signals.right, ql2 = signals.left, qr2 = signals.right;
        float pm1 = 0.0f, pm2 = 0.0f, qm1 = 0.0f, qm2 = 0.0f;
        auto scratch = std::make_unique<PairRunScratch>();
        int start = 0;
        for (const int n : pieces)
        {
            if (c.rampMidway && start == kTotal / 2)
            {
                startGlide (firstRun, c.first);
                startGlide (firstQuad, c.first);
            }
            const auto runOf = [&] (std::vector<float>& l, std::vector<float>& r, float outA, float outB, bool keyed,
                                    float& meter, float scale, bool withLookahead)
            {
                PairRun run;
                run.n = n;
                run.left = l.data() + start;
                run.right = r.data() + start;
                run.outputA = outA;
                run.outputB = outB;
                run.keys = keyed ? signals.keys.data() + 2 * start : nullptr;
                run.lookaheadDb = signals.lookahead.data();
                run.lookaheadStart = start;
                run.factorShift = 1;
                run.meter = &meter;
                run.meterScale = scale;
                run.meterLookahead = withLookahead;
                return run;
            };
            UnitModel::processPairRun (*firstRun.a, *firstRun.b, runOf (pl1, pr1, 0.8f, 0.7f, c.keyed, pm1, 1.0f, true), *scratch);
            UnitModel::processPairRun (*secondRun.a, *secondRun.b, runOf (pl2, pr2, 0.9f, 1.1f, false, pm2, 0.5f, false), *scratch);
            UnitModel::processQuadRun (*firstQuad.a, *firstQuad.b, *secondQuad.a, *secondQuad.b,
                                       runOf (ql1, qr1, 0.8f, 0.7f, c.keyed, qm1, 1.0f, true),
                                       runOf (ql2, qr2, 0.9f, 1.1f, false, qm2, 0.5f, false), *scratch);
            start += n;
        }

        for (size_t i = 0; i < (size_t) kTotal; ++i)
        {
            ASSERT_TRUE (sameBits (pl1[i], l1[i]) && sameBits (pr1[i], r1[i]) && sameBits (pl2[i], l2[i]) && sameBits (pr2[i], r2[i]))
                << c.name << ", pair runs, sample " << i;
            ASSERT_TRUE (sameBits (ql1[i], l1[i]) && sameBits (qr1[i], r1[i]) && sameBits (ql2[i], l2[i]) && sameBits (qr2[i], r2[i]))
                << c.name << ", four-lane run, sample " << i;
        }
        EXPECT_TRUE (pm1 == meter1 && pm2 == meter2 && qm1 == meter1 && qm2 == meter2) << c.name;
        for (const auto* p : { &firstRun, &firstQuad })
            EXPECT_TRUE (sameRecord (*p->a, *firstOne.a) && sameRecord (*p->b, *firstOne.b)) << c.name;
        for (const auto* p : { &secondRun, &secondQuad })
            EXPECT_TRUE (sameRecord (*p->a, *secondOne.a) && sameRecord (*p->b, *secondOne.b)) << c.name;
    }
}
} // namespace
} // namespace tarvo
