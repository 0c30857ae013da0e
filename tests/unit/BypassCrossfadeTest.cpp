#include "tests/support/ProcessorHarness.h"
#include "tests/support/Unit412.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvo::test
{
namespace
{
// The engine's latency comes from its settings: oversampling filters (a few samples at 2x) and the
// 2 ms catch lookahead.
struct LatencySettings
{
    float oversampling; // choice index: 1x, 2x, 4x
    float catchMs;      // 0 = off
};
constexpr LatencySettings noLatency { 0.0f, 0.0f }, oversampledOnly { 1.0f, 0.0f }, withCatch { 1.0f, 1.0f };

// Neighbouring samples differ by up to 1, so a dry signal read one sample off shows at once.
float mainSignal (int ch, juce::int64 t) { return static_cast<float> (0.5 * std::sin (1.3 * static_cast<double> (t) + ch)); }
float sidechainSignal (int ch, juce::int64 t) { return 0.3f + 0.05f * std::sin (0.01f * static_cast<float> (t + 50 * ch)); }

// One processor fed a known signal, remembering its main input so the expected dry signal can be
// read at any delay. With the side chain listened to, the processed sound (the side chain) and the
// dry sound (the main input) differ, so a cross-fade between them shows sample by sample.
struct Rig
{
    Rig (double rate, int maxBlock, LatencySettings latency, bool listenToSidechain)
    {
        EXPECT_TRUE (setLayout (processor, 2, 2, listenToSidechain ? 2 : 0));
        if (listenToSidechain)
        {
            setRaw (processor, "scExt", 1.0f);
            setRaw (processor, "scListen", 1.0f);
        }
        setRaw (processor, "os", latency.oversampling);
        setRaw (processor, "catch", latency.catchMs);
        prepare (processor, rate, maxBlock);
    }

    juce::AudioBuffer<float> run (int n, bool bypassed)
    {
        auto buffer = processBuffer (processor, n);
        const bool hasSidechain = buffer.getNumChannels() > 2;
        for (int i = 0; i < n; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
            {
                buffer.setSample (ch, i, mainSignal (ch, t + i));
                if (hasSidechain)
                    buffer.setSample (sidechainChannel (processor, ch), i, sidechainSignal (ch, t + i));
            }
        }
        start = t;
        t += n;
        juce::MidiBuffer midi;
        if (bypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);
        return buffer;
    }

    // The main input delayed by the reported latency (silence before the first sample).
    float dry (int ch, int i) const
    {
        const auto time = start + i - processor.getLatencySamples();
        return time >= 0 ? mainSignal (ch, time) : 0.0f;
    }

    TarvoProcessor processor;
    juce::int64 t = 0, start = 0;
};

// The cross-fade position after each sample, walking by 1/(0.02 rate) toward each target in turn.
std::vector<double> fadePositions (double start, double rate, std::initializer_list<std::pair<double, int>> legs)
{
    std::vector<double> e;
    const auto step = 1.0 / (0.02 * rate);
    auto mix = start;
    for (const auto& [target, samples] : legs)
        for (int i = 0; i < samples; ++i)
            e.push_back (mix = target > mix ? std::min (mix + step, target) : std::max (mix - step, target));
    return e;
}

double dryShare (double e) { return 0.5 - 0.5 * std::cos (e * juce::MathConstants<double>::pi); }

// b must be the processed block a faded toward the dry signal by the raised cosine at e[first + i].
void expectCrossfade (const juce::AudioBuffer<float>& processed, const juce::AudioBuffer<float>& faded, const Rig& rig,
                      const std::vector<double>& e, size_t first)
{
    for (int i = 0; i < faded.getNumSamples(); ++i)
    {
        const auto g = dryShare (e[first + static_cast<size_t> (i)]);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto p = processed.getSample (ch, i);
            // The product steps the position in single precision: a few ulps of drift per step.
            ASSERT_NEAR (faded.getSample (ch, i), p + (rig.dry (ch, i) - p) * g, 5.0e-5) << "channel " << ch << " sample " << i;
        }
    }
}
} // namespace

// Fully bypassed, the output is the input delayed by the reported latency, bit for bit.
TEST (BypassCrossfade, BypassedOutputIsTheInputDelayedByTheLatency)
{
    for (const auto settings : { noLatency, oversampledOnly, withCatch })
    {
        Rig rig (48000.0, 512, settings, false);
        const auto latency = rig.processor.getLatencySamples();
        SCOPED_TRACE (latency);
        ASSERT_EQ (latency, Access::engine (rig.processor).latencySamples);
        ASSERT_EQ (latency == 0, settings.oversampling == 0.0f);
        for (int block = 0; block < 40; ++block)
        {
            const auto out = rig.run (512, true);
            for (int i = 0; i < 512; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    ASSERT_EQ (out.getSample (ch, i), rig.dry (ch, i)) << "block " << block << " sample " << i;
        }
        EXPECT_TRUE (rig.processor.bypassActive.load());
    }
}

// Two processors fed alike; the second is bypassed. While it fades it still renders, so its
// processed sound is exactly the first's, and the output is that faded to the aligned dry signal.
TEST (BypassCrossfade, FadesOutOver20MsAndStaysDry)
{
    NewInstancesAreUnit412 unit412;
    Rig a (48000.0, 480, withCatch, true), b (48000.0, 480, withCatch, true);
    for (int block = 0; block < 3; ++block)
    {
        a.run (480, false);
        b.run (480, false);
    }
    const auto e = fadePositions (0.0, 48000.0, { { 1.0, 1440 } });
    for (int block = 0; block < 3; ++block)
    {
        const auto processed = a.run (480, false);
        const auto faded = b.run (480, true);
        expectCrossfade (processed, faded, b, e, static_cast<size_t> (block) * 480);
        EXPECT_TRUE (b.processor.bypassActive.load());
    }
    EXPECT_EQ (Access::bypassMix (b.processor), 1.0f);

    const auto processed = a.run (480, false);
    const auto dry = b.run (480, true); // fully bypassed now
    for (int i = 0; i < 480; ++i)
        ASSERT_EQ (dry.getSample (0, i), b.dry (0, i)) << i;
}

// Bypass on and off again within 10 ms: the fade turns round halfway and never reaches dry.
TEST (BypassCrossfade, AShortBypassTurnsTheFadeAround)
{
    NewInstancesAreUnit412 unit412;
    Rig a (48000.0, 480, noLatency, true), b (48000.0, 480, noLatency, true);
    a.run (480, false);
    b.run (480, false);

    const auto e = fadePositions (0.0, 48000.0, { { 1.0, 480 }, { 0.0, 960 } });
    EXPECT_NEAR (*std::max_element (e.begin(), e.end()), 0.5, 1.0e-9);

    const bool bypassed[] { true, false, false };
    for (int block = 0; block < 3; ++block)
    {
        const auto processed = a.run (480, false);
        const auto faded = b.run (480, bypassed[block]);
        expectCrossfade (processed, faded, b, e, static_cast<size_t> (block) * 480);
        EXPECT_EQ (b.processor.bypassActive.load(), bypassed[block]);
    }
    EXPECT_EQ (Access::bypassMix (b.processor), 0.0f);

    const auto processed = a.run (480, false);
    const auto same = b.run (480, false);
    for (int i = 0; i < 480; ++i)
        ASSERT_EQ (same.getSample (1, i), processed.getSample (1, i)) << i;
}

// The first block after prepareToPlay goes straight to what the host asks for.
TEST (BypassCrossfade, TheFirstBlockAfterPrepareDoesNotFade)
{
    Rig rig (48000.0, 256, withCatch, true);
    const auto dry = rig.run (256, true);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (dry.getSample (0, i), rig.dry (0, i)) << i;
    EXPECT_TRUE (rig.processor.bypassActive.load());
    EXPECT_EQ (Access::bypassMix (rig.processor), 1.0f);

    prepare (rig.processor, 48000.0, 256);
    rig.run (256, false);
    EXPECT_EQ (Access::bypassMix (rig.processor), 0.0f);
    EXPECT_FALSE (rig.processor.bypassActive.load());

    prepare (rig.processor, 48000.0, 256);
    rig.run (256, true);
    EXPECT_EQ (Access::bypassMix (rig.processor), 1.0f);
}

// Blocks longer than the ring can give at the current delay, and longer than the host announced,
// are cross-faded in pieces, still against the right dry samples.
TEST (BypassCrossfade, LongBlocksFadeAgainstTheAlignedDrySignal)
{
    const struct
    {
        int preparedBlock, hostBlock;
    } cases[] { { 40000, 40000 }, { 512, 3000 } };

    NewInstancesAreUnit412 unit412;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.preparedBlock << " / " << c.hostBlock);
        Rig a (48000.0, c.preparedBlock, withCatch, true), b (48000.0, c.preparedBlock, withCatch, true);
        ASSERT_GT (b.processor.getLatencySamples(), 0);
        while (b.t < 20000)
        {
            a.run (c.hostBlock, false);
            b.run (c.hostBlock, false);
        }

        const auto n = c.hostBlock;
        const auto e = fadePositions (0.0, 48000.0, { { 1.0, n }, { 0.0, n } });
        for (int leg = 0; leg < 2; ++leg)
        {
            const auto processed = a.run (n, false);
            const auto faded = b.run (n, leg == 0);
            expectCrossfade (processed, faded, b, e, static_cast<size_t> (leg * n));
        }
    }
}
} // namespace tarvo::test
