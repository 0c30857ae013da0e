#include "UnitModelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

TEST (UnitModelHousekeeping, DefaultModelsAndCopiesCompareEqual)
{
    const auto a = std::make_unique<UnitModel>();
    const auto b = std::make_unique<UnitModel>();
    EXPECT_TRUE (UnitModel::sameState (*a, *b));

    const auto running = makeModel (settingsWith (15, 2, 5));
    const auto copy = std::make_unique<UnitModel> (*running);
    EXPECT_TRUE (UnitModel::sameState (*running, *copy));
    EXPECT_EQ (std::memcmp (static_cast<const void*> (running.get()), static_cast<const void*> (copy.get()), sizeof (UnitModel)), 0);
}

TEST (UnitModelHousekeeping, SettingsPaddingDoesNotLeakIntoTheState)
{
    // Two snapshots with equal fields but different bytes between them.
    alignas (UnitSettings) unsigned char bytesA[sizeof (UnitSettings)];
    alignas (UnitSettings) unsigned char bytesB[sizeof (UnitSettings)];
    std::memset (bytesA, 0xab, sizeof (bytesA));
    std::memset (bytesB, 0x00, sizeof (bytesB));
    auto* sa = new (bytesA) UnitSettings;
    auto* sb = new (bytesB) UnitSettings;
    sa->ratioMask = sb->ratioMask = 6;

    EXPECT_TRUE (UnitModel::sameState (*makeModel (*sa), *makeModel (*sb)));
}

TEST (UnitModelHousekeeping, SameStateIgnoresOnlyTheSkipCounters)
{
    const auto base = makeModel (UnitSettings {});

    auto counters = std::make_unique<UnitModel> (*base);
    counters->controlCounter = 9;
    counters->idleCount[0] = 1234;
    counters->idleCount[1] = 7;
    EXPECT_TRUE (UnitModel::sameState (*base, *counters));

    auto coefficient = std::make_unique<UnitModel> (*base);
    coefficient->attackCoef += 1.0e-6f;
    EXPECT_FALSE (UnitModel::sameState (*base, *coefficient));

    auto filterState = std::make_unique<UnitModel> (*base);
    filterState->keyFilter[1].s2a = 1.0e-30f;
    EXPECT_FALSE (UnitModel::sameState (*base, *filterState));

    auto colourState = std::make_unique<UnitModel> (*base);
    colourState->colour.presenceZ1.v[0] = -0.0f;   // a different bit pattern is a difference
    EXPECT_FALSE (UnitModel::sameState (*base, *colourState));
}

TEST (UnitModelHousekeeping, SkipSamplesKeepsTheControlPhase)
{
    struct Case { int counter, n, expected; };
    const Case cases[] = {
        { 5, 40, 13 }, { 5, 4, 1 }, { 5, 5, 16 }, { 16, 16, 16 }, { 0, 1, 16 }, { 0, 0, 1 }, { 3, 1000, 11 },
    };

    for (const auto& c : cases)
    {
        auto m = makeModel (UnitSettings {});
        m->controlCounter = c.counter;
        m->skipSamples (c.n);
        EXPECT_EQ (m->controlCounter, c.expected) << c.counter << " - " << c.n;
    }
}

TEST (UnitModelHousekeeping, SkipSamplesAdvancesIdleCountsOnlyWhenReducingOrColouring)
{
    auto compressing = makeModel (settingsWith (1, 1, 5));
    compressing->skipSamples (100);
    EXPECT_EQ (compressing->idleCount[0], 100);
    EXPECT_EQ (compressing->idleCount[1], 100);

    auto plain = makeModel (settingsWith (0, 1, 5));
    plain->skipSamples (100);
    EXPECT_EQ (plain->idleCount[0], 0);
}

TEST (UnitModelHousekeeping, FlushTinyStatesUsesEachFloor)
{
    auto m = makeModel (UnitSettings {});
    m->laneGrDb[0] = 5.0e-5f;
    m->laneGrDb[1] = 2.0e-4f;
    m->grAverageDb[0] = 0.005f;
    m->grAverageDb[1] = 0.02f;
    m->inputPower = 5.0e-11f;
    m->peak[0] = 1.0e-21f;
    m->peak[1] = 1.0e-19f;
    m->keyFilter[0].s1b = -1.0e-25f;
    m->colour.outputCouplingState.v[1] = 3.0e-22f;
    m->colour.outputCouplingState.v[2] = 3.0e-22f;   // idle lane: left alone

    m->flushTinyStates (1.0e-20f);

    EXPECT_EQ (m->laneGrDb[0], 0.0f);
    EXPECT_EQ (m->laneGrDb[1], 2.0e-4f);
    EXPECT_EQ (m->grAverageDb[0], 0.0f);
    EXPECT_EQ (m->grAverageDb[1], 0.02f);
    EXPECT_EQ (m->inputPower, 0.0f);
    EXPECT_EQ (m->peak[0], 0.0f);
    EXPECT_EQ (m->peak[1], 1.0e-19f);
    EXPECT_EQ (m->keyFilter[0].s1b, 0.0f);
    EXPECT_EQ (m->colour.outputCouplingState.v[1], 0.0f);
    EXPECT_EQ (m->colour.outputCouplingState.v[2], 3.0e-22f);
}

TEST (UnitModelHousekeeping, ResetClearsTheSignalStateAndKeepsListen)
{
    auto m = makeModel (settingsWith (1, 2, 5));
    m->laneGrDb[0] = 12.0f;
    m->linkCorrection[1] = 0.5f;
    m->listen[0] = 0.25f;
    m->controlCounter = 7;
    m->keyFilter[0].s1a = 0.3f;
    m->colour.splitState.v[0] = 0.4f;

    m->reset();

    EXPECT_EQ (m->laneGrDb[0], 0.0f);
    EXPECT_EQ (m->linkCorrection[1], 1.0f);
    EXPECT_EQ (m->keyFilter[0].s1a, 0.0f);
    EXPECT_EQ (m->colour.splitState.v[0], 0.0f);
    EXPECT_EQ (m->colour.outputClip.previousInput.v[0], m->channel[0].outputBias);
    EXPECT_EQ (m->listen[0], 0.25f);
    EXPECT_EQ (m->controlCounter, 7);
}

TEST (UnitModelHousekeeping, AntiAliasingSwitchOnlyRepacks)
{
    auto m = makeModel (UnitSettings {});
    const int version = m->coefficientVersion;
    const int flags = m->stageFlags;

    m->setAntiAliasing (true);   // already on
    EXPECT_EQ (m->coefficientVersion, version);

    m->setAntiAliasing (false);
    EXPECT_EQ (m->coefficientVersion, version + 1);
    EXPECT_EQ (m->stageFlags, flags & ~stage::antiAliasing);
}
} // namespace
} // namespace tarvo
