/*
 * Tests how chooseOversampling turns a settings snapshot, offline flag, sample rate and per-index
 * latency table into an oversampling index, lookahead, catch window, pad delay and reported
 * latency. Most tests pass the fixed kJuceLatencies table. One test first asserts that the
 * oversamplers really built by makeOversampler report that table, so its sweep rests on real
 * filters. Other tests compare makeOversampler's output sample for sample with a JUCE
 * integer-latency chain, and check that a tone keeps its level through up- and down-sampling.
 */
#include "engine/EngineOversampling.h"
#include "tests/unit/TestLevelSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo
{
namespace
{
using tarvo::testing::settingsAtTestLevels;

// JUCE's polyphase IIR half-band chains as we design them, rounded to host samples. A framework
// update that changes the filter design shows up here first.
constexpr OversamplingLatencies kJuceLatencies { 0, 3, 5, 5 };

// Index 0 means no oversampler and stays 0; each other entry is read from a freshly built
// oversampler.
OversamplingLatencies builtLatencies()
{
    OversamplingLatencies l {};
    for (int index = 1; index < kNumOversamplingIndexes; ++index)
        l[(size_t) index] = oversamplerLatency (makeOversampler (index, 64).get());
    return l;
}

// Starts from the shared test-level settings and overrides only the four fields these tests vary.
EngineSettings snapshot (int os, int render, float catchMs, bool tracking)
{
    EngineSettings s = settingsAtTestLevels();
    s.oversampling = os;
    s.renderOversampling = render;
    s.catchMs = catchMs;
    s.tracking = tracking;
    return s;
}

TEST (EngineOversampling, FrameworkLatencyOfEachFactor)
{
    for (int index = 1; index < kNumOversamplingIndexes; ++index)
    {
        const auto oversampler = makeOversampler (index, 256);
        // Index i gives a factor of 2^i: index 1 is 2x, index 3 is 8x.
        EXPECT_EQ (oversampler->getOversamplingFactor(), (size_t) (1 << index));
        const float latency = oversampler->getLatencyInSamples();
        // The chain must already report a whole number of host samples, so the int from
        // oversamplerLatency equals it exactly.
        EXPECT_NEAR (latency, std::round (latency), 1.0e-4f) << "integer latency at index " << index;
        EXPECT_EQ (oversamplerLatency (oversampler.get()), kJuceLatencies[(size_t) index]) << "index " << index;
    }
    // A null oversampler, as used at index 0, counts as no latency.
    EXPECT_EQ (oversamplerLatency (nullptr), 0);
}

TEST (EngineOversampling, LatencyTableAt48k)
{
    struct Row { int os, render; float catchMs; bool tracking, offline; int index, lookahead, latency, pad; };
    // The reported latency is lookahead + oversampler latency + pad. E.g. live 2x with an 8x
    // render reports 5 = 0 + 3 + 2, so the host sees the same latency live and offline. With catch
    // at 48 kHz the lookahead is 96, giving 96 + 3 = 99 at 2x and 96 + 5 = 101 at 4x.
    const Row rows[] = {
        { 0, 0, 0.0f, false, false,   0, 0,  0, 0 },
        { 1, 0, 0.0f, false, false,   1, 0,  3, 0 },
        { 2, 0, 0.0f, false, true,    2, 0,  5, 0 },   // "Same" offline renders at the live index
        { 1, 3, 0.0f, false, false,   1, 0,  5, 2 },   // live 2x padded up to the 8x latency
        { 1, 3, 0.0f, false, true,    3, 0,  5, 0 },
        { 0, 1, 0.0f, false, false,   0, 0,  3, 3 },
        { 0, 1, 0.0f, false, true,    1, 0,  3, 0 },
        { 2, 1, 0.0f, false, true,    1, 0,  5, 2 },   // render below live: offline gets the pad
        { 1, 0, 2.0f, false, false,   1, 96, 99, 0 },
        { 0, 2, 0.5f, false, true,    2, 96, 101, 0 },
        { 2, 3, 2.0f, true,  false,   0, 0,  0, 0 },   // tracking: nothing adds latency
        { 2, 3, 2.0f, true,  true,    0, 0,  0, 0 },
        { 7, 9, 0.0f, false, true,    3, 0,  5, 0 },   // out-of-range choices are clamped
        { -3, 0, 0.0f, false, false,  0, 0,  0, 0 },
    };

    for (const auto& r : rows)
    {
        const auto c = chooseOversampling (snapshot (r.os, r.render, r.catchMs, r.tracking), r.offline, 48000.0, kJuceLatencies);
        SCOPED_TRACE (::testing::Message() << "os " << r.os << " render " << r.render << " catch " << r.catchMs
                                         << " tracking " << r.tracking << " offline " << r.offline);
        EXPECT_EQ (c.index, r.index);
        EXPECT_EQ (c.lookahead, r.lookahead);
        EXPECT_EQ (c.latency, r.latency);
        EXPECT_EQ (c.padDelay, r.pad);
    }
}

// Over every combination and three rates: the wet path (lookahead + oversampler + pad) always adds
// up to the reported latency, and going offline never changes what the host was told.
TEST (EngineOversampling, WetPathAlwaysAddsUpToTheReportedLatency)
{
    const auto latencies = builtLatencies();
    // ASSERT stops the test here, since every expectation below reads this table.
    ASSERT_EQ (latencies, kJuceLatencies);

    // 3 rates × 3 live choices × 4 render choices × 3 catch times × 2 tracking states gives 216
    // combinations.
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
        for (int os = 0; os <= 2; ++os)
            for (int render = 0; render <= 3; ++render)
                for (const float catchMs : { 0.0f, 0.1f, 2.0f })
                    for (const bool tracking : { false, true })
                    {
                        SCOPED_TRACE (::testing::Message() << rate << " Hz os " << os << " render " << render
                                                         << " catch " << catchMs << " tracking " << tracking);
                        const auto s = snapshot (os, render, catchMs, tracking);
                        const auto live = chooseOversampling (s, false, rate, latencies);
                        const auto offline = chooseOversampling (s, true, rate, latencies);

                        // The host is told one latency, so switching between live and offline must
                        // not change it.
                        EXPECT_EQ (live.latency, offline.latency);
                        for (const auto& c : { live, offline })
                            EXPECT_EQ (c.lookahead + latencies[(size_t) c.index] + c.padDelay, c.latency);

                        // Whenever catch is on, the lookahead is 2 ms regardless of catchMs: 88.2
                        // rounds to 88 at 44.1 kHz, 96 at 48 kHz, 192 at 96 kHz.
                        const int expectedLookahead = tracking || catchMs <= 0.0f ? 0 : (int) std::lrint (0.002 * rate);
                        EXPECT_EQ (live.lookahead, expectedLookahead);
                        // os only runs 0 to 2 here, so no clamping applies and live uses it
                        // directly.
                        EXPECT_EQ (live.index, tracking ? 0 : os);
                        if (tracking)
                        {
                            EXPECT_EQ (live.latency, 0);
                        }
                    }
}

TEST (EngineOversampling, CatchWindows)
{
    // The window is catchMs in samples, at least 1 and at most the lookahead: 0.5 ms at 48 kHz is
    // 24, 0.1 ms is 4.8 and rounds to 5, 1 ms at 44.1 kHz is 44.1 and gives 44.
    struct Row { double rate; float catchMs; int lookahead, window; };
    const Row rows[] = {
        { 48000.0, 0.5f, 96, 24 },
        { 48000.0, 2.0f, 96, 96 },
        { 48000.0, 0.1f, 96, 5 },
        { 48000.0, 0.001f, 96, 1 },   // converts to 0 samples: still a window of 1
        { 48000.0, 20.0f, 96, 96 },   // never wider than the delay
        { 44100.0, 1.0f, 88, 44 },
        { 96000.0, 0.5f, 192, 48 },
        { 48000.0, 0.0f, 0, 0 },
    };
    for (const auto& r : rows)
    {
        const auto c = chooseOversampling (snapshot (0, 0, r.catchMs, false), false, r.rate, kJuceLatencies);
        EXPECT_EQ (c.lookahead, r.lookahead) << r.rate << " Hz, " << r.catchMs << " ms";
        EXPECT_EQ (c.lookaheadWindow, r.window) << r.rate << " Hz, " << r.catchMs << " ms";
    }
}

TEST (EngineOversampling, PadDelayStaysInsideItsRing)
{
    // Live index 0 against an 8x render needs a pad of 5000 samples, which must be clamped to the
    // last slot of the pad ring.
    const OversamplingLatencies huge { 0, 10, 3000, 5000 };
    const auto c = chooseOversampling (snapshot (0, 3, 0.0f, false), false, 48000.0, huge);
    EXPECT_EQ (c.padDelay, kPadRingSize - 1);
}

// JUCE's own integer-latency chain, built with our stage design: the reference our oversampler
// must match sample for sample.
std::unique_ptr<juce::dsp::Oversampling<float>> referenceChain (int index, int maxBlockSize)
{
    // The chain is created for two channels, its default stages are cleared, and stages are added
    // again. Stage 0 uses transition widths 0.06 up and 0.075 down with -70 and -60 dB stopbands;
    // every later stage uses 0.12 and 0.15, with each stopband 8 dB higher per stage.
    auto chain = std::make_unique<juce::dsp::Oversampling<float>> (2);
    chain->clearOversamplingStages();
    chain->setUsingIntegerLatency (true);
    for (int stage = 0; stage < index; ++stage)
        chain->addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, stage == 0 ? 0.06f : 0.12f,
                                     -70.0f + 8.0f * (float) stage, stage == 0 ? 0.075f : 0.15f, -60.0f + 8.0f * (float) stage);
    // Sizes the chain's buffers for the largest block it will be given; it must run before any
    // processing.
    chain->initProcessing ((size_t) maxBlockSize);
    return chain;
}

TEST (EngineOversampling, MatchesTheFrameworksIntegerLatencyChainBitForBit)
{
    constexpr int kMaxBlock = 256;
    // A fixed seed makes every run feed the same noise, so a failure reproduces.
    juce::Random random (412);
    for (int index = 1; index < kNumOversamplingIndexes; ++index)
    {
        auto ours = makeOversampler (index, kMaxBlock);
        auto reference = referenceChain (index, kMaxBlock);
        EXPECT_EQ (ours->getLatencyInSamples(), reference->getLatencyInSamples()) << "index " << index;

        juce::AudioBuffer<float> a (2, kMaxBlock), b (2, kMaxBlock);
        // The mix of full, single-sample and odd sizes checks that filter state carried across
        // block boundaries matches too. The second 256 follows the reset after the 100-sample
        // block.
        for (const int size : { 256, 1, 17, 100, 256, 3 })
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    a.setSample (ch, i, random.nextFloat() * 2.0f - 1.0f);
            // Both chains start each block from identical input.
            b.makeCopyOf (a);
            juce::dsp::AudioBlock<float> blockA (a.getArrayOfWritePointers(), 2, (size_t) size);
            juce::dsp::AudioBlock<float> blockB (b.getArrayOfWritePointers(), 2, (size_t) size);
            ours->processSamplesUp (blockA);
            ours->processSamplesDown (blockA);
            reference->processSamplesUp (blockB);
            reference->processSamplesDown (blockB);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < size; ++i)
                    ASSERT_EQ (a.getSample (ch, i), b.getSample (ch, i)) << "index " << index << ", block " << size;
            // Both chains are reset at the same point, so the blocks that follow compare behaviour
            // after a reset.
            if (size == 100)
            {
                ours->reset();
                reference->reset();
            }
        }
    }
}

TEST (EngineOversampling, OversamplerPassesAToneAtUnityGain)
{
    // A 1 kHz tone through up- and down-sampling comes back at the same level, delayed.
    for (int index = 1; index < kNumOversamplingIndexes; ++index)
    {
        // 480 samples is 10 ms at 48 kHz, so each block holds exactly ten periods of the 1 kHz
        // tone.
        auto oversampler = makeOversampler (index, 480);
        juce::AudioBuffer<float> buffer (2, 480);
        double inPower = 0.0, outPower = 0.0;
        for (int block = 0; block < 20; ++block)
        {
            for (int i = 0; i < 480; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 1000.0 * (block * 480 + i) / 48000.0));
            // Only the last ten blocks are measured, after the filters have settled and their
            // delay has filled.
            if (block >= 10)
                for (int i = 0; i < 480; ++i)
                    inPower += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
            juce::dsp::AudioBlock<float> audio (buffer);
            oversampler->processSamplesUp (audio);
            oversampler->processSamplesDown (audio);
            if (block >= 10)
                for (int i = 0; i < 480; ++i)
                    outPower += (double) buffer.getSample (0, i) * buffer.getSample (0, i);
        }
        // The output power must be within 0.05 dB of the input power, measured on channel 0.
        EXPECT_NEAR (10.0 * std::log10 (outPower / inPower), 0.0, 0.05) << "index " << index;
    }
}
} // namespace
} // namespace tarvo
