#include "base/LogWriter.h"
#include "base/MeterRest.h"
#include "processor/OutputCeiling.h"
#include "tests/support/EventWait.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ScopedHome.h"
#include "tests/support/Unit412.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvo::test
{
namespace
{
bool allFinite (const juce::AudioBuffer<float>& b, int channels)
{
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < b.getNumSamples(); ++i)
            if (! std::isfinite (b.getSample (ch, i)))
                return false;
    return true;
}

bool channelIsSilent (const juce::AudioBuffer<float>& b, int ch)
{
    for (int i = 0; i < b.getNumSamples(); ++i)
        if (b.getSample (ch, i) != 0.0f)
            return false;
    return true;
}

void processSilence (TarvoProcessor& p, int blocks, int blockSize)
{
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        auto buffer = processBuffer (p, blockSize);
        p.processBlock (buffer, midi);
    }
}

// Blocks of 480 samples of a 1 kHz sine at 48 kHz on both input channels: ten whole periods each,
// so block after block and call after call play one unbroken tone.
void playSine (TarvoProcessor& p, float amplitude, int blocks)
{
    juce::MidiBuffer midi;
    for (int b = 0; b < blocks; ++b)
    {
        auto buffer = processBuffer (p, 480);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 480; ++i)
                buffer.setSample (ch, i, amplitude * std::sin (juce::MathConstants<float>::twoPi * (float) i / 48.0f));
        p.processBlock (buffer, midi);
    }
}

juce::MidiBuffer controllerAndNote (int controller, int value)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    midi.addEvent (juce::MidiMessage::controllerEvent (3, controller, value), 5);
    return midi;
}
} // namespace

// With mono in and stereo out the host shares one buffer channel between output 1 and the side
// chain's first channel. The side chain must still reach the silence test and the engine.
TEST (BlockProcessing, MonoInStereoOutKeepsTheSideChain)
{
    for (const auto sidechainChannels : { 1, 2 })
    {
        SCOPED_TRACE (sidechainChannels);
        TarvoProcessor p;
        ASSERT_TRUE (setLayout (p, 1, 2, sidechainChannels));
        setRaw (p, "scExt", 1.0f);
        setRaw (p, "scListen", 1.0f); // the output is the detector's signal: the side chain
        prepare (p, 44100.0, 512);
        ASSERT_EQ (sidechainChannel (p, 0), 1);

        juce::MidiBuffer midi;
        for (int block = 0; block < 200; ++block) // over two seconds of silent main input
        {
            auto buffer = processBuffer (p, 512);
            for (int ch = 0; ch < sidechainChannels; ++ch)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (sidechainChannel (p, ch), i, 0.25f);
            p.processBlock (buffer, midi);

            ASSERT_EQ (Access::silentRunSamples (p), 0) << block;
            ASSERT_FALSE (Access::sleeping (p)) << block;
            ASSERT_FALSE (channelIsSilent (buffer, 0)) << block;
            ASSERT_FALSE (channelIsSilent (buffer, 1)) << block;
        }
    }
}

TEST (BlockProcessing, MonoInputFeedsBothOutputs)
{
    TarvoProcessor p;
    ASSERT_TRUE (setLayout (p, 1, 2, 0));
    setRaw (p, "tolerance", 0.0f); // identical channels: no part-to-part spread between them
    prepare (p, 48000.0, 256);
    auto buffer = processBuffer (p, 256);
    for (int i = 0; i < 256; ++i)
        buffer.setSample (0, i, ramp (i));
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (1, i), buffer.getSample (0, i)) << i;
    EXPECT_FALSE (channelIsSilent (buffer, 0));
}

// Sleep needs max(rate, 20000) samples of silent input (and half a second of silent output).
TEST (BlockProcessing, SleepsAfterTheSilenceThresholdAtEachRate)
{
    const struct
    {
        double rate;
        int blocksBeforeSleep; // blocks of 100 samples
    } cases[] { { 44100.0, 441 }, { 16000.0, 200 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        TarvoProcessor p;
        prepare (p, c.rate, 100);
        processSilence (p, c.blocksBeforeSleep - 1, 100);
        EXPECT_FALSE (Access::sleeping (p));
        processSilence (p, 1, 100);
        EXPECT_TRUE (Access::sleeping (p));
    }
}

TEST (BlockProcessing, ASleepingProcessorReadsZeroAndWakesOnSound)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 480);
    juce::MidiBuffer midi;

    auto loud = processBuffer (p, 480);
    for (int i = 0; i < 480; ++i)
        loud.setSample (0, i, 0.5f);
    p.processBlock (loud, midi);
    EXPECT_GT (p.rmsLevel.load(), 0.0f);

    // The engine sleeps once its gain reduction has released all the way, which after a loud
    // block takes some seconds of silence.
    for (int block = 0; block < 2000 && ! Access::sleeping (p); ++block)
        processSilence (p, 1, 480);
    ASSERT_TRUE (Access::sleeping (p));
    auto silent = processBuffer (p, 480);
    p.processBlock (silent, midi);
    EXPECT_TRUE (channelIsSilent (silent, 0) && channelIsSilent (silent, 1));
    EXPECT_EQ (p.rmsLevel.load(), 0.0f);
    EXPECT_EQ (p.grDb.load(), 0.0f);

    auto click = processBuffer (p, 480);
    click.setSample (1, 100, 0.3f);
    p.processBlock (click, midi);
    EXPECT_FALSE (Access::sleeping (p));
    EXPECT_EQ (Access::silentRunSamples (p), 0);
    EXPECT_GT (p.rmsLevel.load(), 0.0f);
}

TEST (OutputCeiling, BendsAboveMinusOneDbfsTowardZeroDbfs)
{
    const struct
    {
        float in, out;
    } cases[] { { 0.0f, 0.0f }, { 0.5f, 0.5f }, { 0.8912509f, 0.8912509f }, { -0.8912509f, -0.8912509f },
                { 1.5f, 0.8912509f + 0.10874909f * std::tanh (5.59774f) }, { -1.5f, -(0.8912509f + 0.10874909f * std::tanh (5.59774f)) } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (outputCeiling (c.in), c.out) << c.in;

    EXPECT_NEAR (outputCeiling (1.5f), 0.999997f, 1.0e-6f);
    EXPECT_LE (outputCeiling (100.0f), 1.0f); // never above 0 dBFS (in single precision it can round to it)
    EXPECT_GE (outputCeiling (-100.0f), -1.0f);
    // Slope 1 at the knee: just above it the curve still follows the input.
    EXPECT_NEAR (outputCeiling (0.8912509f + 1.0e-4f), 0.8912509f + 1.0e-4f, 1.0e-7f);
}

// Two processors fed alike, one with the ceiling: its output is the ceiling curve of the other's,
// and both show the same level before the ceiling.
TEST (BlockProcessing, OutputSafetyBendsPeaksAndTheMetersShowTheLevelBefore)
{
    NewInstancesAreUnit412 unit412;
    TarvoProcessor plain, safe;
    safe.outputSafety = true;
    for (auto* p : { &plain, &safe })
    {
        setRaw (*p, "mix", 0.0f); // only the (delayed) dry sound: the output peaks where the input does
        prepare (*p, 48000.0, 64);
    }

    for (const auto level : { 0.8f, 1.5f })
    {
        auto a = processBuffer (plain, 64);
        for (int i = 0; i < 64; ++i)
            a.setSample (0, i, level * std::sin (0.3f * static_cast<float> (i)));
        auto b = a;
        juce::MidiBuffer midi;
        plain.processBlock (a, midi);
        safe.processBlock (b, midi);

        const bool bends = a.getMagnitude (0, 0, 64) > outputCeilingKnee;
        EXPECT_EQ (bends, level > 1.0f);
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ (b.getSample (0, i), bends ? outputCeiling (a.getSample (0, i)) : a.getSample (0, i)) << i;
        EXPECT_EQ (safe.rmsLevel.load(), plain.rmsLevel.load());
        EXPECT_EQ (safe.peakHold.exchange (0.0f), plain.peakHold.exchange (0.0f));
    }
}

TEST (BlockProcessing, PeakHoldOnlyRisesUntilTaken)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 32);
    juce::MidiBuffer midi;
    float peaks[2] {};
    for (int block = 0; block < 2; ++block)
    {
        auto buffer = processBuffer (p, 32);
        buffer.setSample (0, 10, block == 0 ? 0.7f : 0.2f);
        p.processBlock (buffer, midi);
        peaks[block] = buffer.getMagnitude (0, 32);
    }
    ASSERT_GT (peaks[0], peaks[1]);
    EXPECT_FLOAT_EQ (p.peakHold.exchange (0.0f), peaks[0]);
    EXPECT_EQ (p.peakHold.load(), 0.0f);
}

TEST (BlockProcessing, MidiIsConsumedAndControllersAreCaptured)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 64);
    Access::startLearn (p, 2);

    auto buffer = processBuffer (p, 64);
    auto midi = controllerAndNote (74, 64);
    p.processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (Access::learnTarget (p), -1);
    EXPECT_EQ (Access::ccTarget (p, 74), 2);
    EXPECT_NEAR (Access::ccValue (p, 74), 0.50394f, 1.0e-5f);
    EXPECT_TRUE (Access::ccPending (p, 74));
    EXPECT_TRUE (Access::mapChanged (p));

    // Learning the same parameter on another controller takes it away from the first.
    Access::startLearn (p, 2);
    midi = controllerAndNote (20, 127);
    p.processBlockBypassed (buffer, midi); // fades out: still rendered, still listening
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (Access::ccTarget (p, 74), -1);
    EXPECT_EQ (Access::ccTarget (p, 20), 2);
    EXPECT_EQ (Access::ccValue (p, 20), 1.0f);

    // A note while learning changes nothing.
    Access::startLearn (p, 5);
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 0);
    midi.addEvent (juce::MidiMessage::pitchWheel (1, 8000), 1);
    p.processBlock (buffer, midi);
    EXPECT_EQ (Access::learnTarget (p), 5);
    EXPECT_TRUE (midi.isEmpty());
}

// Samples no signal carries (NaN, infinities, finite values far above any real level), in the
// main input or the side chain, count as silence before anything reads them: the output, the
// meters and the bypass history are exactly those of the same block with zeros in their place.
TEST (BlockProcessing, UnusableInputCountsAsSilence)
{
    const NewInstancesAreUnit412 sameUnit;
    const float bad[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity(), 1.0e5f, -1.0e30f, std::numeric_limits<float>::max(),
                        10000.01f };
    constexpr int numBad = static_cast<int> (std::size (bad));

    TarvoProcessor broken, clean;
    for (auto* p : { &broken, &clean })
    {
        ASSERT_TRUE (setLayout (*p, 2, 2, 2));
        setRaw (*p, "scExt", 1.0f);
        setRaw (*p, "input", 30.0f);
        prepare (*p, 48000.0, 128);
    }

    juce::MidiBuffer midi;
    for (int block = 0; block < 40; ++block)
    {
        auto withBad = processBuffer (broken, 128), withZeros = processBuffer (clean, 128);
        for (int ch = 0; ch < withBad.getNumChannels(); ++ch)
            for (int i = 0; i < 128; ++i)
            {
                // +24 dBFS (15.85) and +80 dBFS itself are real levels and pass.
                const auto x = (i + ch) % 3 == 0 ? 15.85f : (i % 5 == 1 ? 10000.0f : 0.1f * std::sin (0.05f * (float) i));
                const bool spoil = (i + ch + block) % 7 == 0;
                withBad.setSample (ch, i, spoil ? bad[(i + block) % numBad] : x);
                withZeros.setSample (ch, i, spoil ? 0.0f : x);
            }
        if (block % 10 < 5)
        {
            broken.processBlock (withBad, midi);
            clean.processBlock (withZeros, midi);
        }
        else
        {
            broken.processBlockBypassed (withBad, midi);
            clean.processBlockBypassed (withZeros, midi);
        }
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 128; ++i)
                ASSERT_EQ (withBad.getSample (ch, i), withZeros.getSample (ch, i)) << "block " << block << ", channel " << ch << ", sample " << i;
        ASSERT_EQ (broken.rmsLevel.load(), clean.rmsLevel.load()) << block;
        ASSERT_EQ (broken.peakHold.load(), clean.peakHold.load()) << block;
    }
}

namespace
{
// Plays a tone into the main input (mono) and a slower one into the side chain that keys the
// compressor, in blocks of the given sizes, and returns the stereo output in one piece.
juce::AudioBuffer<float> playKeyedTone (TarvoProcessor& p, const std::vector<int>& blockSizes)
{
    int total = 0;
    for (const auto n : blockSizes)
        total += n;
    juce::AudioBuffer<float> out (2, total);
    juce::MidiBuffer midi;
    int t = 0;
    for (const auto n : blockSizes)
    {
        auto buffer = processBuffer (p, n);
        for (int i = 0; i < n; ++i)
        {
            buffer.setSample (0, i, 0.3f * std::sin (0.07f * static_cast<float> (t + i)));
            buffer.setSample (sidechainChannel (p, 0), i, 0.8f * std::sin (0.011f * static_cast<float> (t + i)));
        }
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, t, buffer, ch, 0, n);
        t += n;
    }
    return out;
}
} // namespace

// Blocks of 0 and 1 samples, and blocks longer than the host announced (taken in pieces), sound
// exactly like the same signal played in the announced block size.
TEST (BlockProcessing, AnyBlockSizePlaysTheSameSignal)
{
    NewInstancesAreUnit412 unit412;
    TarvoProcessor p, reference;
    for (auto* q : { &p, &reference })
    {
        ASSERT_TRUE (setLayout (*q, 1, 2, 1));
        setRaw (*q, "scExt", 1.0f);
        prepare (*q, 48000.0, 64);
    }

    const std::vector<int> odd { 0, 1, 64, 1000, 0, 65, 3, 2, 1041 }; // 34 blocks of 64 in all
    const auto out = playKeyedTone (p, odd);
    const auto expected = playKeyedTone (reference, std::vector<int> (static_cast<size_t> (out.getNumSamples() / 64), 64));
    ASSERT_EQ (out.getNumSamples(), expected.getNumSamples());
    EXPECT_GT (reference.grDb.load(), 1.0f); // the side chain drives the compressor
    for (int i = 0; i < out.getNumSamples(); ++i)
        for (int ch = 0; ch < 2; ++ch)
            ASSERT_EQ (out.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << " sample " << i;
}

TEST (BlockProcessing, EveryRateFrom8To384KHzPlays)
{
    for (const auto rate : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0 })
    {
        SCOPED_TRACE (rate);
        TarvoProcessor p;
        setRaw (p, "catch", 1.0f);
        prepare (p, rate, 256);
        EXPECT_EQ (p.getLatencySamples(), Access::engine (p).latencySamples);
        juce::MidiBuffer midi;
        for (int block = 0; block < 8; ++block)
        {
            auto buffer = processBuffer (p, 256);
            buffer.setSample (0, 3, 0.5f);
            if (block == 4)
                p.processBlockBypassed (buffer, midi);
            else
                p.processBlock (buffer, midi);
            ASSERT_TRUE (allFinite (buffer, 2));
        }
    }
}

namespace
{
struct LatencyListener final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }
    int latencyChanges = 0;
};

int occurrences (const juce::String& text, const juce::String& what)
{
    int count = 0;
    for (auto at = text.indexOf (what); at >= 0; at = text.indexOf (at + 1, what))
        ++count;
    return count;
}
} // namespace

// prepareToPlay reports the engine's latency at once and logs the audio set-up.
TEST (LatencyReporting, PrepareReportsTheLatencyAndLogsTheSetUp)
{
    ScopedHome home ("prepare-log");
    TarvoProcessor p;
    ASSERT_TRUE (setLayout (p, 1, 2, 0));
    setRaw (p, "catch", 1.0f);
    LatencyListener host;
    p.addListener (&host);
    prepare (p, 48000.0, 512);
    p.removeListener (&host);

    const auto latency = Access::engine (p).latencySamples;
    EXPECT_GT (latency, 0);
    EXPECT_EQ (p.getLatencySamples(), latency);
    EXPECT_EQ (host.latencyChanges, 1);

    const auto log = logFile().loadFileAsString();
    EXPECT_TRUE (log.contains ("prepare: 48000 Hz, buffer 512, latency " + juce::String (latency) + " samples, 1 in / 2 out\n")) << log;
    EXPECT_TRUE (log.contains ("load: TARVO-20 1.0.7 ")) << log;
}

// A latency found on the audio thread reaches the host at the next timer tick, once.
TEST (LatencyReporting, AChangeDuringPlaybackIsReportedAndLoggedOnce)
{
    ScopedHome home ("latency-log");
    TarvoProcessor p;
    prepare (p, 48000.0, 256);
    ASSERT_EQ (p.getLatencySamples(), Access::engine (p).latencySamples);
    const auto before = p.getLatencySamples();

    LatencyListener host;
    p.addListener (&host);
    setRaw (p, "catch", 1.0f);
    processSilence (p, 1, 256);
    const auto latency = Access::engine (p).latencySamples;
    ASSERT_NE (latency, before);
    EXPECT_TRUE (Access::latencyCheckDue (p));
    EXPECT_EQ (p.getLatencySamples(), before); // not from the audio thread

    Access::timerTick (p);
    EXPECT_EQ (p.getLatencySamples(), latency);
    EXPECT_EQ (host.latencyChanges, 1);
    for (int tick = 0; tick < 5; ++tick)
    {
        processSilence (p, 2, 256);
        Access::timerTick (p);
    }
    p.removeListener (&host);
    EXPECT_EQ (host.latencyChanges, 1);
    EXPECT_EQ (occurrences (logFile().loadFileAsString(), "latency: " + juce::String (latency) + " samples\n"), 1);
}

// A latency that changes and changes back between two ticks: the host keeps (or gets back) the one
// the engine runs with, even when no block follows to correct it.
TEST (LatencyReporting, AChangeUndoneBetweenTwoTicksLeavesTheEnginesLatency)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 256);
    setRaw (p, "catch", 1.0f);
    processSilence (p, 1, 256);
    Access::timerTick (p);
    const auto withLookahead = Access::engine (p).latencySamples;
    ASSERT_EQ (p.getLatencySamples(), withLookahead);

    setRaw (p, "catch", 0.0f);
    processSilence (p, 1, 256);
    ASSERT_NE (Access::engine (p).latencySamples, withLookahead);
    setRaw (p, "catch", 1.0f);
    processSilence (p, 1, 256);
    ASSERT_EQ (Access::engine (p).latencySamples, withLookahead);

    for (int tick = 0; tick < 3; ++tick)
        Access::timerTick (p);
    EXPECT_EQ (p.getLatencySamples(), withLookahead);
}

// The processor's own timer does the report, with or without an editor.
TEST (LatencyReporting, TheProcessorsTimerReportsIt)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 256);
    setRaw (p, "catch", 1.0f);
    processSilence (p, 1, 256);
    const auto latency = Access::engine (p).latencySamples;
    ASSERT_NE (p.getLatencySamples(), latency);
    tarvo::test::waitFor ([&] { return p.getLatencySamples() == latency; },
                          [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); });
    EXPECT_EQ (p.getLatencySamples(), latency);
}

// The editor reads the meters and the host bypass through these atomics.
TEST (BlockProcessing, TheMeterAtomicsCarryTheAudioThreadsValues)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 480);
    juce::MidiBuffer midi;

    auto loud = processBuffer (p, 480);
    for (int i = 0; i < 480; ++i)
        loud.setSample (0, i, i % 2 == 0 ? 0.5f : -0.5f);
    p.processBlock (loud, midi);
    EXPECT_GT (p.rmsLevel.load(), 0.0f);
    EXPECT_GT (p.peakHold.exchange (0.0f), 0.0f);
    EXPECT_EQ (p.peakHold.load(), 0.0f) << "taking the peak takes the held value";
    EXPECT_FALSE (p.bypassActive.load());

    auto bypassed = processBuffer (p, 480);
    p.processBlockBypassed (bypassed, midi);
    EXPECT_TRUE (p.bypassActive.load());
    auto playing = processBuffer (p, 480);
    p.processBlock (playing, midi);
    EXPECT_FALSE (p.bypassActive.load());
}

// The editor's live view is woken only for blocks that some meter or lamp shows. A quiet tail below
// the meters' rest levels moves none of them and leaves the view asleep however long it lasts.
TEST (BlockProcessing, WakesTheLiveViewOnlyForLevelsTheMetersShow)
{
    TarvoProcessor p;
    prepare (p, 48000.0, 480);
    const auto wakes = [&p] (float amplitude, int blocks)
    {
        p.liveViewShown(); // as the editor does once its meters rest
        playSine (p, amplitude, blocks);
        return Access::liveViewWakeRequested (p);
    };
    constexpr float quietTail = 3.0e-5f; // input amplitude; the output stays below the rest level
    constexpr float faint = 3.0e-4f;     // the output just above it: the VU needle trembles

    EXPECT_TRUE (wakes (0.3f, 10)) << "a loud passage";
    ASSERT_GT (p.grDb.load(), tarvo::restGainReductionDb);
    for (int block = 0; block < 2000 && (p.grDb.load() > tarvo::restGainReductionDb
                                         || p.unit2GainReductionDb() > tarvo::restGainReductionDb); ++block)
        playSine (p, quietTail, 1);
    ASSERT_LE (p.grDb.load(), tarvo::restGainReductionDb) << "the gain reduction recovers in the tail";

    p.peakHold = 0.0f;
    EXPECT_FALSE (wakes (quietTail, 500)) << "five seconds of the tail";
    ASSERT_LE (p.rmsLevel.load(), tarvo::restOutputRms);
    ASSERT_GT (p.peakHold.load(), 1.0e-5f) << "the tail is no silence: its peaks stand above -100 dBFS";

    EXPECT_TRUE (wakes (faint, 1));
    ASSERT_GT (p.rmsLevel.load(), tarvo::restOutputRms);
    ASSERT_LT (p.rmsLevel.load(), 4.0f * tarvo::restOutputRms);
}
} // namespace tarvo::test
