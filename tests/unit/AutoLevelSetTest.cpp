#include "tests/support/HostView.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace tarvo::test
{
namespace
{
constexpr float unchanged = std::numeric_limits<float>::quiet_NaN();

float plainOf (TarvoProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Writes values as a preset would, so that the unit-link tracking sees nothing to do afterwards.
void applyValues (TarvoProcessor& p, std::initializer_list<std::pair<const char*, float>> values)
{
    juce::ValueTree tree ("SLOT");
    for (const auto& [id, value] : values)
        tree.setProperty (id, value, nullptr);
    p.applyPresetTree (tree);
}

// The engine's side of the handshake, standing in for three seconds of measuring.
void finishHeadroomMeasurement (TarvoProcessor& p, float levelDb)
{
    auto& engine = Access::engine (p);
    engine.measuredInputDb = levelDb;
    engine.headroomResultGeneration = engine.measurementGeneration.load();
    engine.autoHeadroomRequested = false;
    engine.autoHeadroomReady = true;
}

void finishAutoGainMeasurement (TarvoProcessor& p, float offsetDb)
{
    auto& engine = Access::engine (p);
    engine.autoGainOffsetDb = offsetDb;
    engine.autoGainResultGeneration = engine.measurementGeneration.load();
    engine.autoGainRequested = false;
    engine.autoGainReady = true;
}

bool autoGainRequested (TarvoProcessor& p) { return Access::engine (p).autoGainRequested.load(); }

// A host playing a steady sine (or silence) through the processor while its timer runs.
class Playback
{
public:
    Playback (TarvoProcessor& p, float amplitude) : processor (p), amplitude (amplitude) { prepare (p, rate, blockSize); }

    void play (double seconds)
    {
        juce::MidiBuffer midi;
        for (int b = 0; b < juce::roundToInt (seconds * rate / blockSize); ++b)
        {
            auto buffer = processBuffer (processor, blockSize);
            for (int i = 0; i < blockSize; ++i, ++t)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, sample (t));
            inputPower = meanSquare (buffer);
            processor.processBlock (buffer, midi);
            outputPower = meanSquare (buffer);
            Access::timerTick (processor); // one block is about one tick
        }
    }

    // Plays until the level set is over (at most the given time); false when it never ended.
    bool playUntilTheSetEnds (double maxSeconds)
    {
        for (double played = 0.0; played < maxSeconds; played += 0.1)
        {
            play (0.1);
            if (! processor.isAutoSetMeasuring())
                return true;
        }
        return false;
    }

    static double meanSquare (const juce::AudioBuffer<float>& b)
    {
        double sum = 0.0;
        for (int i = 0; i < b.getNumSamples(); ++i)
            sum += static_cast<double> (b.getSample (0, i)) * b.getSample (0, i);
        return sum / b.getNumSamples();
    }

    static constexpr double rate = 48000.0;
    static constexpr int blockSize = 1600; // 33 ms
    double inputPower = 0.0, outputPower = 0.0;

private:
    // 480 Hz: exactly 100 samples a period, so three seconds hold whole periods.
    float sample (juce::int64 n) const { return amplitude * std::sin (juce::MathConstants<float>::twoPi * static_cast<float> (n % 100) / 100.0f); }

    TarvoProcessor& processor;
    float amplitude;
    juce::int64 t = 0;
};
} // namespace

TEST (AutoLevelSet, InputIsSetToBringTheMeasuredLevelToTheHeadroomReference)
{
    struct Case
    {
        int era;
        bool headroomAuto;
        float headroom, measuredDb;
        bool delta, scListen;
        float expectedInput; // unchanged: the measurement counts as silence
        bool loudnessFollows;
    };
    const Case cases[] = {
        { 0, true, -18.0f, -30.0f, false, false, 36.0f, true },  // Rev A: reference -13, input offset 5
        { 1, false, -18.0f, -10.0f, false, false, 16.0f, true },
        { 3, true, -6.0f, -24.5f, false, false, 30.5f, true },   // AE follows its era: -18
        { 0, false, -24.0f, 0.0f, false, false, 0.0f, true },    // too hot: -5 stops at 0
        { 2, false, -6.0f, -79.9f, false, false, 48.0f, true },  // very quiet: stops at 48
        { 1, false, -18.0f, -80.5f, false, false, unchanged, false },
        { 1, false, -18.0f, -100.0f, false, false, unchanged, false },
        { 1, false, -18.0f, std::numeric_limits<float>::quiet_NaN(), false, false, unchanged, false },
        { 1, false, -18.0f, -10.0f, true, false, 16.0f, false }, // delta: the output is no compressed signal
        { 1, false, -18.0f, -10.0f, false, true, 16.0f, false }, // nor with side-chain listen
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("era " + std::to_string (c.era) + ", measured " + std::to_string (c.measuredDb)
                      + (c.delta ? ", delta" : "") + (c.scListen ? ", sc listen" : ""));
        TarvoProcessor p;
        applyValues (p, { { "era", static_cast<float> (c.era) }, { "headroomAuto", c.headroomAuto ? 1.0f : 0.0f },
                          { "headroom", c.headroom }, { "delta", c.delta ? 1.0f : 0.0f }, { "scListen", c.scListen ? 1.0f : 0.0f } });
        const auto inputBefore = plainOf (p, "input");

        p.beginAutoSet();
        EXPECT_TRUE (p.isAutoSetMeasuring());
        Access::timerTick (p);
        EXPECT_EQ (plainOf (p, "input"), inputBefore) << "nothing before the engine reports";

        finishHeadroomMeasurement (p, c.measuredDb);
        Access::timerTick (p);
        if (std::isnan (c.expectedInput))
            EXPECT_EQ (plainOf (p, "input"), inputBefore);
        else
            EXPECT_NEAR (plainOf (p, "input"), c.expectedInput, 1.0e-4f);
        EXPECT_EQ (autoGainRequested (p), c.loudnessFollows);
        EXPECT_EQ (p.isAutoSetMeasuring(), c.loudnessFollows);
    }
}

TEST (AutoLevelSet, LoudnessOffsetMovesTheOutputsOfTheUnitsHeard)
{
    struct Case
    {
        int dualUnit;
        bool unitLink;
        float output, output2, offsetDb, expectedOutput, expectedOutput2;
    };
    const Case cases[] = {
        { 0, true, 22.5f, 1.0f, 3.0f, 24.0f, 1.0f },     // stops at +24
        { 0, false, -20.0f, 1.0f, -18.0f, -24.0f, 1.0f }, // a single unit: the link does not matter
        { 1, true, 10.0f, 5.0f, -2.0f, 8.0f, 5.0f },     // linked units share unit 1's output
        { 2, true, 10.0f, 5.0f, 4.5f, 14.5f, 5.0f },
        { 1, false, 10.0f, 5.0f, -2.0f, 10.0f, 3.0f },   // unlinked Serial: unit 2's output only
        { 2, false, 10.0f, 5.0f, -2.0f, 8.0f, 3.0f },    // unlinked Parallel: both
        { 2, false, 10.0f, 23.0f, 2.0f, 12.0f, 24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("dual unit " + std::to_string (c.dualUnit) + (c.unitLink ? " linked" : " unlinked")
                      + ", offset " + std::to_string (c.offsetDb));
        TarvoProcessor p;
        applyValues (p, { { "dualUnit", static_cast<float> (c.dualUnit) }, { "unitLink", c.unitLink ? 1.0f : 0.0f },
                          { "output", c.output }, { "output2", c.output2 } });
        p.beginAutoSet();
        finishHeadroomMeasurement (p, -20.0f);
        Access::timerTick (p);
        ASSERT_TRUE (autoGainRequested (p));

        finishAutoGainMeasurement (p, c.offsetDb);
        Access::timerTick (p);
        EXPECT_NEAR (plainOf (p, "output"), c.expectedOutput, 1.0e-4f);
        EXPECT_NEAR (plainOf (p, "output2"), c.expectedOutput2, 1.0e-4f);
        EXPECT_FALSE (p.isAutoSetMeasuring());
    }
}

TEST (AutoLevelSet, EveryLevelIsWrittenAsOneGestureTheHostSees)
{
    TarvoProcessor p;
    HostView host (p);
    p.beginAutoSet();
    finishHeadroomMeasurement (p, -30.0f);
    Access::timerTick (p);
    finishAutoGainMeasurement (p, -3.0f);
    Access::timerTick (p);

    EXPECT_EQ (host.changedIds(), (std::set<juce::String> { "input", "output" }));
    for (const auto* id : { "input", "output" })
    {
        const auto index = host.indexOf (id);
        EXPECT_EQ (host.begins[index], 1) << id;
        EXPECT_EQ (host.ends[index], 1) << id;
    }
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), 2) << "each write is an undo step of its own";
}

TEST (AutoLevelSet, CancelPutsBackTheLevelsThatMovedAndDropsWaitingResults)
{
    TarvoProcessor p;
    applyValues (p, { { "dualUnit", 2.0f }, { "unitLink", 0.0f }, { "output2", 3.0f } });
    p.beginAutoSet();
    finishHeadroomMeasurement (p, -30.0f);
    Access::timerTick (p);
    ASSERT_NEAR (plainOf (p, "input"), 36.0f, 1.0e-4f);
    finishAutoGainMeasurement (p, -2.0f);
    Access::timerTick (p);
    ASSERT_NEAR (plainOf (p, "output"), 10.6f, 1.0e-4f);
    ASSERT_NEAR (plainOf (p, "output2"), 1.0f, 1.0e-4f);

    // A second set that the user cancels while a result waits; output2 is back by hand already.
    p.setPlainValue ("output2", 3.0f);
    p.beginAutoSet();
    finishHeadroomMeasurement (p, -40.0f);

    HostView host (p);
    p.cancelAutoSet();
    EXPECT_FALSE (p.isAutoSetMeasuring());
    Access::timerTick (p);
    EXPECT_NEAR (plainOf (p, "input"), 36.0f, 1.0e-4f) << "the waiting result was dropped";
    EXPECT_TRUE (host.values.empty()) << "nothing had moved since this set began";

    // The same with levels that moved: each returns to where the set found it.
    p.beginAutoSet();
    finishHeadroomMeasurement (p, -40.0f);
    Access::timerTick (p);
    finishAutoGainMeasurement (p, 4.0f);
    Access::timerTick (p);
    EXPECT_NEAR (plainOf (p, "input"), 46.0f, 1.0e-4f);

    p.cancelAutoSet();
    EXPECT_NEAR (plainOf (p, "input"), 36.0f, 1.0e-4f);
    EXPECT_NEAR (plainOf (p, "output"), 10.6f, 1.0e-4f);
    EXPECT_NEAR (plainOf (p, "output2"), 3.0f, 1.0e-4f);
    EXPECT_EQ (host.changedIds(), (std::set<juce::String> { "input", "output", "output2" }));
}

TEST (AutoLevelSet, HeadroomReferenceFollowsTheEraOfEachUnitWhenAuto)
{
    TarvoProcessor p;
    applyValues (p, { { "era", 0.0f }, { "era2", 3.0f }, { "headroom", -9.5f }, { "headroomAuto", 1.0f } });
    EXPECT_EQ (p.headroomReferenceDb (1), -13.0f);
    EXPECT_EQ (p.headroomReferenceDb (2), -18.0f);

    applyValues (p, { { "headroomAuto", 0.0f } });
    EXPECT_EQ (p.headroomReferenceDb (1), -9.5f);
    EXPECT_EQ (p.headroomReferenceDb (2), -9.5f);
}

// The whole handshake on a real signal: a sine 20 dB below full scale is set to the Rev D/LN
// reference of -18 dBFS, and the output then matches the input's loudness.
TEST (AutoLevelSet, ASineIsSetToTheReferenceAndComesOutAsLoudAsItWentIn)
{
    TarvoProcessor p;
    Playback playback (p, 0.1f);
    playback.play (0.5);
    const auto outputBefore = plainOf (p, "output");

    p.beginAutoSet();
    ASSERT_TRUE (playback.playUntilTheSetEnds (8.0));
    EXPECT_NEAR (plainOf (p, "input"), -18.0f + 24.0f + 20.0f, 0.02f);
    EXPECT_GT (std::abs (plainOf (p, "output") - outputBefore), 0.1f) << "the loudness match moved the output";

    playback.play (1.0);
    EXPECT_NEAR (10.0 * std::log10 (playback.outputPower / playback.inputPower), 0.0, 0.5);
}

// Sleep is for digital silence; a level set wakes the engine, measures silence, sets nothing and
// lets it sleep again.
TEST (AutoLevelSet, RequestedWhileAsleepItEndsAsSilenceAndTheEngineSleepsAgain)
{
    TarvoProcessor p;
    Playback silence (p, 0.0f);
    silence.play (2.0);
    ASSERT_TRUE (Access::sleeping (p));

    HostView host (p);
    p.beginAutoSet();
    EXPECT_TRUE (silence.playUntilTheSetEnds (5.0)) << "the set never ended";
    EXPECT_TRUE (host.values.empty()) << "silence sets nothing";
    EXPECT_FALSE (autoGainRequested (p));

    silence.play (1.0);
    EXPECT_TRUE (Access::sleeping (p));
}

// No audio at all (a stopped host that does not process): the timer keeps polling, nothing is
// written, and the user's cancel ends the set.
TEST (AutoLevelSet, RequestedWithoutAudioItWaitsUntilCancelled)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 512);
    HostView host (p);

    p.beginAutoSet();
    for (int tick = 0; tick < 300; ++tick) // ten seconds of ticks
        Access::timerTick (p);
    EXPECT_TRUE (p.isAutoSetMeasuring());
    EXPECT_TRUE (host.values.empty());

    p.cancelAutoSet();
    EXPECT_FALSE (p.isAutoSetMeasuring());
    EXPECT_TRUE (host.values.empty());
}
} // namespace tarvo::test
