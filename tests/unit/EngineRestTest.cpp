// The engine's rest state: a silent processor snapshots the engine, checks that nothing moved and
// skips it; skipping must leave the engine exactly where processing the same silence would.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

constexpr int kBlock = 500;   // not a power of two: positions and counters wrap unevenly

bool isSilent (const juce::AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (ch, i) != 0.0f)
                return false;
    return true;
}

// Drives an engine around silence as the processor does: after a second of silent input and half
// a second of silent output, every silent block snapshots the engine before its update; a block
// that changed nothing starts the sleep, and while asleep the engine is skipped.
struct SleepingHost
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    EngineSettings settings = settingsAtTestLevels();
    bool maySleep = true;
    int64_t silentRun = 0, restRun = 0;
    bool sleeping = false;
    int skippedBlocks = 0;

    explicit SleepingHost (const EngineSettings& s, bool canSleep = true) : settings (s), maySleep (canSleep)
    {
        engine->prepare (kEngineTestRate, 512, settings);
        engine->update (settings, false);
    }

    void block (juce::AudioBuffer<float>& buffer)
    {
        const juce::ScopedNoDenormals noDenormals;
        const int n = buffer.getNumSamples();
        const bool silent = isSilent (buffer);
        silentRun = silent ? silentRun + n : 0;
        if (! silent)
            sleeping = false;

        const bool wishToSleep = maySleep && silent && silentRun >= (int64_t) kEngineTestRate
                                 && (sleeping || restRun >= (int64_t) (kEngineTestRate * 0.5));
        if (wishToSleep)
            engine->captureRestState();
        engine->update (settings, false);

        if (sleeping)
        {
            if (engine->isAtRest())
            {
                engine->skipBlock (n);
                ++skippedBlocks;
                return;
            }
            sleeping = false;
        }

        engine->process (buffer, 2, nullptr);
        if (silent)
            engine->flushAllTinyStates();
        const bool outputSilent = isSilent (buffer);
        restRun = outputSilent ? restRun + n : 0;
        if (wishToSleep && outputSilent && engine->isAtRest())
            sleeping = true;
    }

    // Runs seconds of a signal (null: silence); returns the output.
    Stereo run (double seconds, const Stereo* in = nullptr)
    {
        const int total = (int) (seconds * kEngineTestRate);
        Stereo out { std::vector<float> ((size_t) total), std::vector<float> ((size_t) total) };
        juce::AudioBuffer<float> buffer (2, kBlock);
        for (int start = 0; start < total; start += kBlock)
        {
            const int n = std::min (kBlock, total - start);
            buffer.setSize (2, n, false, false, true);
            buffer.clear();
            if (in != nullptr)
            {
                buffer.copyFrom (0, 0, in->left.data() + start, n);
                buffer.copyFrom (1, 0, in->right.data() + start, n);
            }
            block (buffer);
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, out.left.begin() + start);
            std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, out.right.begin() + start);
        }
        return out;
    }

    void silentBlock() { run ((double) kBlock / kEngineTestRate); }

    // Silence until the engine sleeps (at most a minute); returns the number of blocks.
    int runUntilAsleep()
    {
        int blocks = 0;
        for (; blocks < 6000 && ! sleeping; ++blocks)
            silentBlock();
        EXPECT_TRUE (sleeping) << "the engine never came to rest";
        return blocks;
    }
};

Stereo loudProgramme (double seconds, int seed)
{
    const int n = (int) (seconds * kEngineTestRate);
    auto left = noise (n, 0.6f, seed);
    auto right = sine (n, 0.7f, 110.0);
    for (int i = 0; i < n; ++i)
        right[(size_t) i] += 0.3f * left[(size_t) i];
    return stereo (std::move (left), std::move (right));
}

// Every part of the path that keeps state: 2x, catch, serial unit 2, nuke, split M-S.
EngineSettings busySettings()
{
    EngineSettings s = settingsAtTestLevels();
    s.inputDb = 44.0f;
    s.main.ratioMask = 15;
    s.oversampling = 1;
    s.catchMs = 1.0f;
    s.dualUnit = 1;
    s.unitsLinked = false;
    s.nukeBlend = 0.4f;
    s.stereoMode = 2;
    s.stereoSplit = true;
    return s;
}

// Strips of two engines: equal but for the pointer to their own pair partner.
void expectSameStrip (const UnitModel& a, const UnitModel& b, const char* role)
{
    UnitModel x = a, y = b;
    x.partner = y.partner = nullptr;
    EXPECT_TRUE (UnitModel::sameState (x, y)) << role;
    EXPECT_EQ (a.controlCounter, b.controlCounter) << role;
    EXPECT_EQ (a.idleCount[0], b.idleCount[0]) << role;
    EXPECT_EQ (a.idleCount[1], b.idleCount[1]) << role;
}

TEST (EngineRest, SkippingSilenceEqualsProcessingIt)
{
    SleepingHost asleep (busySettings());
    SleepingHost awake (busySettings(), false);
    const auto music = loudProgramme (1.0, 3);

    asleep.run (1.0, &music);
    awake.run (1.0, &music);
    const int silentBlocks = asleep.runUntilAsleep();
    for (int i = 0; i < silentBlocks; ++i)
        awake.silentBlock();

    // 1.3 s of sleep: the counters wrap at neither the rings' nor the control tick's period.
    asleep.run (1.3);
    awake.run (1.3);
    ASSERT_GE (asleep.skippedBlocks, 120);

    const Engine& a = *asleep.engine;
    const Engine& b = *awake.engine;
    EXPECT_EQ (a.lookahead.writePos, b.lookahead.writePos);
    EXPECT_EQ (a.padWritePos, b.padWritePos);
    EXPECT_EQ (a.dryWritePos, b.dryWritePos);
    expectSameStrip (a.unit1, b.unit1, "unit 1");
    expectSameStrip (a.nuke, b.nuke, "nuke");
    expectSameStrip (a.unit2, b.unit2, "unit 2");
    expectSameStrip (a.unit1Side, b.unit1Side, "unit 1 side");
    expectSameStrip (a.nukeSide, b.nukeSide, "nuke side");
    expectSameStrip (a.unit2Side, b.unit2Side, "unit 2 side");
    EXPECT_NEAR (a.loudnessDb.load(), b.loudnessDb.load(), 0.01f);

    // The music comes back: both engines play it identically.
    const auto again = loudProgramme (0.5, 9);
    const auto outAsleep = asleep.run (0.5, &again);
    const auto outAwake = awake.run (0.5, &again);
    EXPECT_FALSE (asleep.sleeping);
    for (int i = 0; i < again.size(); ++i)
    {
        ASSERT_EQ (outAsleep.left[(size_t) i], outAwake.left[(size_t) i]) << "left sample " << i;
        ASSERT_EQ (outAsleep.right[(size_t) i], outAwake.right[(size_t) i]) << "right sample " << i;
    }
}

TEST (EngineRest, HeavyCompressionEndsInExactSilenceAndSleep)
{
    EngineSettings s = settingsAtTestLevels();
    s.inputDb = 48.0f;
    s.main.ratioMask = 15;
    s.dualUnit = 1;
    SleepingHost host (s);
    const auto music = loudProgramme (2.0, 5);
    host.run (2.0, &music);
    ASSERT_GT (host.engine->gainReduction1Db, 20.0f);

    // The tail dies away to exact zeros within a few seconds...
    const auto tail = host.run (4.0);
    const int lastNonZero = [&]
    {
        for (int i = tail.size() - 1; i >= 0; --i)
            if (tail.left[(size_t) i] != 0.0f || tail.right[(size_t) i] != 0.0f)
                return i;
        return -1;
    }();
    EXPECT_LT (lastNonZero, (int) (3.0 * kEngineTestRate));

    // ...and the engine comes to rest once its gain reduction has released.
    host.runUntilAsleep();
    host.engine->captureRestState();
    EXPECT_TRUE (host.engine->isAtRest());

    const auto asleep = host.run (1.0);
    EXPECT_TRUE (host.sleeping);
    EXPECT_EQ (rms (asleep.left) + rms (asleep.right), 0.0);
    EXPECT_EQ (host.engine->gainReduction2MeterDb.load(), 0.0f);

    // Silence long enough for the output loudness to reach its floor, asleep.
    host.run (10.0);
    EXPECT_EQ (host.engine->loudnessDb.load(), -100.0f);
}

// A change while asleep wakes the engine in the same block.
struct WakeCase
{
    const char* name;
    std::function<void (EngineSettings&)> change;
    std::function<void (Engine&)> ask;
};

TEST (EngineRest, AnyChangeWhileAsleepWakesInTheSameBlock)
{
    const std::vector<WakeCase> cases {
        { "nothing (control)", nullptr, nullptr },
        { "attack", [] (EngineSettings& s) { s.main.attackUs = 800.0f; }, nullptr },
        { "release", [] (EngineSettings& s) { s.main.releaseMs = 900.0f; }, nullptr },
        { "FET drive", [] (EngineSettings& s) { s.main.fetDrive = 0.7f; }, nullptr },
        { "side-chain filter", [] (EngineSettings& s) { s.main.scHpfHz = 120.0f; }, nullptr },
        { "unit 2 attack (unlinked)", [] (EngineSettings& s) { s.unitsLinked = false; s.unit2.attackUs = 100.0f; }, nullptr },
        { "input", [] (EngineSettings& s) { s.inputDb += 0.5f; }, nullptr },
        { "output", [] (EngineSettings& s) { s.outputDb = -3.0f; }, nullptr },
        { "mix", [] (EngineSettings& s) { s.mix = 0.7f; }, nullptr },
        { "A/B slot trim", [] (EngineSettings& s) { s.slotTrimDb = 1.5f; }, nullptr },
        { "dry", [] (EngineSettings& s) { s.dryGainDb = -20.0f; }, nullptr },
        { "delta", [] (EngineSettings& s) { s.delta = true; }, nullptr },
        { "ratio button", [] (EngineSettings& s) { s.main.ratioMask = 2; }, nullptr },
        { "oversampling", [] (EngineSettings& s) { s.oversampling = 2; }, nullptr },
        { "catch", [] (EngineSettings& s) { s.catchMs = 1.0f; }, nullptr },
        { "hiss", [] (EngineSettings& s) { s.noise = true; }, nullptr },
        { "auto gain", [] (EngineSettings& s) { s.autoGain = true; }, nullptr },
        { "level-set request", nullptr, [] (Engine& e) { e.requestHeadroomMeasurement(); } },
    };

    for (const auto& c : cases)
    {
        SleepingHost host (settingsAtTestLevels());
        host.runUntilAsleep();

        // The processor's order in a silent block: snapshot, update, test.
        host.engine->captureRestState();
        if (c.change)
            c.change (host.settings);
        if (c.ask)
            c.ask (*host.engine);
        host.engine->update (host.settings, false);
        const bool control = ! c.change && ! c.ask;
        EXPECT_EQ (host.engine->isAtRest(), control) << c.name;
    }
}

TEST (EngineRest, SecondChannelRampsCountOnlyWhenSplit)
{
    for (const bool split : { false, true })
    {
        EngineSettings s = settingsAtTestLevels();
        s.stereoMode = 1;
        s.stereoSplit = split;
        SleepingHost host (s);
        host.runUntilAsleep();
        host.engine->captureRestState();
        host.settings.sideMix = 0.5f;
        host.engine->update (host.settings, false);
        EXPECT_EQ (host.engine->isSettled(), ! split) << (split ? "split" : "not split");
    }
}

TEST (EngineRest, UnusableInputCountsAsSilence)
{
    // With the catch and an external side chain, every input reaches a follower.
    EngineSettings s = settingsAtTestLevels();
    s.inputDb = 36.0f;
    s.catchMs = 1.0f;
    s.externalSidechain = true;
    const int n = 4096;
    const auto music = loudProgramme ((double) n / kEngineTestRate, 4);

    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 1.0e5f, -1.0e30f, std::numeric_limits<float>::max() };
    for (const float x : bad)
    {
        auto broken = music, zeroed = music;
        for (const int i : { 1000, 1001, 2500 })
        {
            broken.left[(size_t) i] = broken.right[(size_t) (i + 7)] = x;
            zeroed.left[(size_t) i] = zeroed.right[(size_t) (i + 7)] = 0.0f;
        }
        EngineRunner withBroken (s), withZeroes (s);
        const auto a = withBroken.run (broken, 512, &broken);
        const auto b = withZeroes.run (zeroed, 512, &zeroed);
        for (int i = 0; i < n; ++i)
        {
            ASSERT_TRUE (std::isfinite (a.left[(size_t) i]) && std::isfinite (a.right[(size_t) i])) << x << " at " << i;
            ASSERT_EQ (a.left[(size_t) i], b.left[(size_t) i]) << x << " at " << i;
            ASSERT_EQ (a.right[(size_t) i], b.right[(size_t) i]) << x << " at " << i;
        }
    }
}
} // namespace
} // namespace tarvo
