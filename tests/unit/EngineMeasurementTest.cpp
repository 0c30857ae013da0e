// The automatic level set's measurements (input level, loudness difference), their handshake with
// the message thread, and the output meters the engine publishes.

#include "EngineTestSupport.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

using Signal = std::function<float (int channel, int64_t sample)>;

Signal sineOf (float level, double hz = 441.0)
{
    return [=] (int, int64_t i) { return level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * (double) i / kEngineTestRate); };
}

Signal leftOnly (Signal s)
{
    return [=] (int ch, int64_t i) { return ch == 0 ? s (ch, i) : 0.0f; };
}

const Signal silence = [] (int, int64_t) { return 0.0f; };

// One engine fed block after block of a signal, as the processor drives it.
struct MeasuredEngine
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    EngineSettings settings = settingsAtTestLevels();
    int blockSize;
    int numChannels = 2;
    bool silentSidechain = false;   // pass a silent external side chain
    Signal signal = sineOf (0.5f);
    int64_t position = 0;
    juce::AudioBuffer<float> buffer, sidechain;

    explicit MeasuredEngine (const EngineSettings& s, int block = 512) : settings (s), blockSize (block)
    {
        engine->prepare (kEngineTestRate, blockSize, settings);
        engine->update (settings, false);
        buffer.setSize (2, blockSize);
        sidechain.setSize (2, blockSize);
        sidechain.clear();
    }

    void block()
    {
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, signal (ch, position + i));
        position += blockSize;
        engine->update (settings, false);
        engine->process (buffer, numChannels, silentSidechain ? &sidechain : nullptr);
    }

    void seconds (double s)
    {
        for (int64_t end = position + (int64_t) (s * kEngineTestRate); position < end;)
            block();
    }

    // Blocks until the flag rises (at most ten seconds); returns how many ran.
    int blocksUntil (const std::atomic<bool>& flag)
    {
        int blocks = 0;
        while (! flag.load() && blocks * blockSize < (int) (10 * kEngineTestRate))
        {
            block();
            ++blocks;
        }
        return blocks;
    }

    float headroomResult()
    {
        engine->requestHeadroomMeasurement();
        blocksUntil (engine->autoHeadroomReady);
        float db = 0.0f;
        EXPECT_TRUE (engine->takeHeadroomResult (db));
        return db;
    }

    float autoGainResult()
    {
        engine->requestAutoGainMeasurement();
        blocksUntil (engine->autoGainReady);
        float db = 99.0f;
        EXPECT_TRUE (engine->takeAutoGainResult (db));
        return db;
    }
};

//==================================================================================================
// Input level

struct LevelCase
{
    const char* name;
    Signal signal;
    int numChannels;
    float expectedDb;
    float tolerance;
};

TEST (EngineMeasurement, InputLevelIsThePeakOfASineWithTheMeasuredRms)
{
    const LevelCase cases[] {
        { "full-scale sine", sineOf (1.0f), 2, 0.0f, 0.01f },
        { "half-scale sine", sineOf (0.5f), 2, -6.02f, 0.01f },
        { "one channel of two is silent", leftOnly (sineOf (1.0f)), 2, -3.01f, 0.01f },
        { "mono block", sineOf (1.0f), 1, 0.0f, 0.01f },
        { "silence", silence, 2, -100.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        MeasuredEngine m (settingsAtTestLevels());
        m.signal = c.signal;
        m.numChannels = c.numChannels;
        m.engine->requestHeadroomMeasurement();
        EXPECT_TRUE (m.engine->isMeasuring()) << c.name;

        // Three seconds of every channel: 144000 samples, reached in the 282nd block of 512.
        EXPECT_EQ (m.blocksUntil (m.engine->autoHeadroomReady), 282) << c.name;

        // A result waiting for the message thread still counts as measuring.
        EXPECT_TRUE (m.engine->isMeasuring()) << c.name;
        float db = 0.0f;
        ASSERT_TRUE (m.engine->takeHeadroomResult (db)) << c.name;
        EXPECT_NEAR (db, c.expectedDb, c.tolerance) << c.name;
        EXPECT_FALSE (m.engine->takeHeadroomResult (db)) << c.name << ": taken twice";
        EXPECT_FALSE (m.engine->isMeasuring()) << c.name;
    }
}

//==================================================================================================
// Loudness difference

TEST (EngineMeasurement, AutoGainIsReadyAfterHalfASecondAndTwoAndAHalfMore)
{
    // 144000 samples in blocks of 2048: the count passes it in block 71.
    MeasuredEngine m (settingsAtTestLevels(), 2048);
    m.engine->requestAutoGainMeasurement();
    for (int block = 1; block <= 70; ++block)
    {
        m.block();
        ASSERT_FALSE (m.engine->autoGainReady.load()) << "after block " << block;
        ASSERT_TRUE (m.engine->isMeasuring());
    }
    m.block();
    EXPECT_TRUE (m.engine->autoGainReady.load());
    EXPECT_FALSE (m.engine->autoGainRunning.load());
}

struct OffsetCase
{
    const char* name;
    std::function<void (MeasuredEngine&)> setUp;
    float expectedDb;
    float tolerance;
};

TEST (EngineMeasurement, AutoGainMatchesTheOutputEnergyToTheInput)
{
    const auto dryOnly = [] (EngineSettings& s) { s.mix = 0.0f; };
    const OffsetCase cases[] {
        { "output is the dry input", [&] (MeasuredEngine& m) { dryOnly (m.settings); }, 0.0f, 0.01f },
        { "output four times the input energy",
          [&] (MeasuredEngine& m) { dryOnly (m.settings); m.settings.slotTrimDb = 6.0206f; }, -6.02f, 0.01f },
        { "output 30 dB quieter is reported as 18",
          [] (MeasuredEngine& m) { m.settings.inputDb = 0.0f; m.settings.outputDb = -24.0f; }, 18.0f, 0.0f },
        { "output 21 dB louder is reported as -18",
          [&] (MeasuredEngine& m)
          {
              dryOnly (m.settings);
              m.settings.main.voicing = 4;   // the dry add does not follow the mix
              m.settings.dryGainDb = 6.0f;
              m.settings.slotTrimDb = 12.0f;
          },
          -18.0f, 0.0f },
        { "silent output",   // side-chain listen to a silent key
          [] (MeasuredEngine& m)
          {
              m.settings.oversampling = 0;
              m.settings.externalSidechain = true;
              m.settings.sidechainListen = true;
              m.silentSidechain = true;
          },
          0.0f, 0.0f },
        { "silent input", [] (MeasuredEngine& m) { m.signal = silence; }, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        EngineSettings s = settingsAtTestLevels();
        MeasuredEngine probe (s);
        c.setUp (probe);
        MeasuredEngine m (probe.settings);   // prepared with the case's settings: no ramps at the start
        c.setUp (m);
        EXPECT_NEAR (m.autoGainResult(), c.expectedDb, c.tolerance) << c.name;
        EXPECT_FALSE (m.engine->isMeasuring()) << c.name;
    }
}

//==================================================================================================
// Cancel and new sets

TEST (EngineMeasurement, CancelReportsNothingAndStopsAtOnce)
{
    for (const bool duringAutoGain : { false, true })
    {
        const char* what = duringAutoGain ? "loudness" : "input level";
        MeasuredEngine m (settingsAtTestLevels());
        if (duringAutoGain)
            m.engine->requestAutoGainMeasurement();
        else
            m.engine->requestHeadroomMeasurement();
        m.seconds (1.0);
        ASSERT_TRUE (m.engine->isMeasuring()) << what;

        m.engine->cancelMeasurements();
        EXPECT_FALSE (m.engine->isMeasuring()) << what << ": before the next block";

        m.seconds (4.0);
        float db = 0.0f;
        EXPECT_FALSE (m.engine->takeHeadroomResult (db)) << what;
        EXPECT_FALSE (m.engine->takeAutoGainResult (db)) << what;
        EXPECT_FALSE (m.engine->isMeasuring()) << what;
        EXPECT_FALSE (m.engine->autoHeadroomRunning.load() || m.engine->autoGainRunning.load()) << what;
    }
}

TEST (EngineMeasurement, NewSetRightAfterACancelMeasuresOnlyItsOwnSignal)
{
    MeasuredEngine m (settingsAtTestLevels());
    m.signal = sineOf (1.0f);
    m.engine->requestHeadroomMeasurement();
    m.seconds (2.0);

    // Cancel and a new request with no block between them: no cancel flag is left for the engine.
    m.engine->cancelMeasurements();
    m.engine->requestHeadroomMeasurement();
    m.signal = sineOf (0.1f);
    m.blocksUntil (m.engine->autoHeadroomReady);
    float db = 0.0f;
    ASSERT_TRUE (m.engine->takeHeadroomResult (db));
    EXPECT_NEAR (db, -20.0f, 0.01f);
}

TEST (EngineMeasurement, LoudnessRunOfACancelledSetNeverReachesTheNextSet)
{
    // First set: output four times the input energy (-6 dB).
    EngineSettings first = settingsAtTestLevels();
    first.mix = 0.0f;
    first.slotTrimDb = 6.0206f;
    MeasuredEngine m (first);
    m.headroomResult();
    m.engine->requestAutoGainMeasurement();
    m.seconds (1.5);

    // Cancelled halfway and a new set raised at once, now with output equal to the input.
    m.engine->cancelMeasurements();
    m.engine->requestHeadroomMeasurement();
    m.settings.slotTrimDb = 0.0f;
    float db = 0.0f;
    for (int block = 0; ! m.engine->autoHeadroomReady.load() && block < 1000; ++block)
    {
        m.block();
        ASSERT_FALSE (m.engine->takeAutoGainResult (db)) << "the cancelled set's loudness, " << db << " dB";
    }
    ASSERT_TRUE (m.engine->takeHeadroomResult (db));
    EXPECT_NEAR (m.autoGainResult(), 0.0f, 0.01f);
}

TEST (EngineMeasurement, UntakenResultIsNotHandedToTheNextSet)
{
    MeasuredEngine m (settingsAtTestLevels());
    m.signal = sineOf (1.0f);
    m.engine->requestHeadroomMeasurement();
    m.blocksUntil (m.engine->autoHeadroomReady);

    m.engine->requestHeadroomMeasurement();
    float db = 0.0f;
    EXPECT_FALSE (m.engine->takeHeadroomResult (db));
    m.signal = sineOf (0.25f);
    EXPECT_NEAR (m.headroomResult(), -12.04f, 0.01f);
}

TEST (EngineMeasurement, RunFinishingInTheBlockOfACancelReportsNothing)
{
    // The audio thread is inside one long block when the message thread cancels; the run still
    // finishes in that block, before the engine sees the cancel at the next block.
    EngineSettings s = settingsAtTestLevels();
    s.oversampling = 2;
    s.stereoMode = 2;
    s.stereoSplit = true;
    s.dualUnit = 1;   // slow enough that the cancel lands long before the run ends
    const int length = (int) (4.0 * kEngineTestRate);
    MeasuredEngine m (s, length);
    m.engine->requestHeadroomMeasurement();

    std::thread audio ([&] { m.block(); });
    tarvo::test::waitFor ([&] { return m.engine->autoHeadroomRunning.load(); }, [] { std::this_thread::yield(); });
    m.engine->cancelMeasurements();
    EXPECT_FALSE (m.engine->isMeasuring());
    audio.join();

    float db = 0.0f;
    EXPECT_FALSE (m.engine->takeHeadroomResult (db)) << "a result of the cancelled run: " << db << " dB";
}

//==================================================================================================
// Meters

TEST (EngineMeters, OutputLoudnessFollowsTheOutputAndFallsToItsFloor)
{
    EngineSettings s = settingsAtTestLevels();
    s.mix = 0.0f;   // the output is the input
    MeasuredEngine m (s);
    m.numChannels = 1;
    m.signal = sineOf (1.0f);
    EXPECT_EQ (m.engine->loudnessDb.load(), -100.0f);
    m.seconds (3.0);
    EXPECT_NEAR (m.engine->loudnessDb.load(), 0.0f, 0.05f);

    // Power 0.5 with a 400 ms follower falls below 5e-11 about 9.2 s after the sine stops.
    m.signal = silence;
    m.seconds (9.0);
    EXPECT_GT (m.engine->loudnessDb.load(), -100.0f);
    m.seconds (0.5);
    EXPECT_EQ (m.engine->loudnessDb.load(), -100.0f);
}

TEST (EngineMeters, UnitTwoMeterShowsUnitTwosReduction)
{
    for (const int dualUnit : { 0, 1, 2 })
    {
        EngineSettings s = settingsAtTestLevels();
        s.inputDb = 40.0f;
        s.dualUnit = dualUnit;
        MeasuredEngine m (s);
        m.signal = sineOf (0.5f);
        m.seconds (0.5);
        EXPECT_GT (m.engine->gainReduction1Db, 3.0f);
        if (dualUnit == 0)
            EXPECT_EQ (m.engine->gainReduction2MeterDb.load(), 0.0f);
        else
            EXPECT_GT (m.engine->gainReduction2MeterDb.load(), 3.0f) << "dual unit " << dualUnit;
        EXPECT_EQ (m.engine->gainReduction2MeterDb.load(), m.engine->gainReduction2Db);
    }
}
} // namespace
} // namespace tarvo
