#include "tests/support/PluginFixture.h"
#include "tests/support/Unit412.h"

#include <cmath>

namespace tarvo::test
{
namespace
{
// Neighbouring samples differ by up to 1, so a dry signal that is one sample off shows at once.
float mainSignal (int ch, juce::int64 t) { return static_cast<float> (0.5 * std::sin (1.3 * static_cast<double> (t) + ch)); }
float sidechainSignal (int ch, juce::int64 t) { return 0.3f + 0.05f * std::sin (0.01f * static_cast<float> (t + 50 * ch)); }

// A hosted plug-in fed a known stereo signal (and side chain), block by block.
struct Player
{
    explicit Player (host::HostedPlugin& p) : plugin (p) {}

    juce::AudioBuffer<float> play (int n, bool bypassed)
    {
        juce::AudioBuffer<float> main (2, n), sidechain (2, n);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < n; ++i)
            {
                main.setSample (ch, i, mainSignal (ch, t + i));
                sidechain.setSample (ch, i, sidechainSignal (ch, t + i));
            }
        start = t;
        t += n;
        plugin.process (main, &sidechain, {}, bypassed);
        return main;
    }

    // The input delayed by the latency the plug-in reports (silence before the first sample).
    float dry (int ch, int i)
    {
        const auto time = start + i - plugin.latencySamples();
        return time >= 0 ? mainSignal (ch, time) : 0.0f;
    }

    host::HostedPlugin& plugin;
    juce::int64 t = 0, start = 0;
};

// Side chain listened to: the processed sound is the detector's signal, not the input, so the
// processed and the dry sound differ everywhere.
void listenToSidechain (host::HostedPlugin& plugin)
{
    ASSERT_TRUE (plugin.setLayout ({ 2, 2, 2 }));
    ASSERT_TRUE (plugin.setParameter ("scExt", 1.0f));
    ASSERT_TRUE (plugin.setParameter ("scListen", 1.0f));
    ASSERT_TRUE (plugin.prepare (48000.0, 480, false));
    letTheHostHearOfTheLatency (plugin);
    ASSERT_GT (plugin.latencySamples(), 0); // the dry sound must be aligned, not just passed on
}

double dryShare (double e) { return 0.5 - 0.5 * std::cos (e * juce::MathConstants<double>::pi); }

// The cross-fade position after each sample: 1/960 per sample at 48 kHz toward each target in turn.
std::vector<double> fadePositions (std::initializer_list<std::pair<double, int>> legs)
{
    std::vector<double> e;
    double mix = 0.0;
    for (const auto& [target, samples] : legs)
        for (int i = 0; i < samples; ++i)
            e.push_back (mix = target > mix ? std::min (mix + 1.0 / 960.0, target) : std::max (mix - 1.0 / 960.0, target));
    return e;
}
} // namespace

class HostBypass : public EachFormat
{
    NewInstancesAreUnit412 sameUnit; // before SetUp loads the plug-in: the twins must be one unit
};

// Bypassed from the first block on: the input delayed by the reported latency, with no fade.
TEST_P (HostBypass, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    for (const auto catchMs : { 0.0f, 1.0f })
    {
        SCOPED_TRACE (catchMs);
        ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
        ASSERT_TRUE (plugin->setParameter ("catch", catchMs));
        // One block hands the parameter to the plug-in; prepared again, it reports the latency the
        // parameter brings at once, and the host is waited for. Then start afresh.
        ASSERT_TRUE (plugin->prepare (48000.0, 512, false));
        Player settle (*plugin);
        settle.play (512, false);
        ASSERT_TRUE (plugin->prepare (48000.0, 512, false));
        letTheHostHearOfTheLatency (*plugin);
        ASSERT_TRUE (plugin->prepare (48000.0, 512, false));
        if (catchMs > 0.0f)
        {
            EXPECT_GE (plugin->latencySamples(), 96); // the catch lookahead alone is 2 ms
        }

        Player player (*plugin);
        for (int block = 0; block < 24; ++block)
        {
            const auto out = player.play (512, true);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (out.getSample (ch, i), player.dry (ch, i)) << "block " << block << " channel " << ch << " sample " << i;
        }
    }
}

// Two instances fed alike; the host bypasses the second. Over 20 ms its output moves from the
// first's (processed) sound to the aligned dry sound along a raised cosine, then stays dry.
TEST_P (HostBypass, SwitchingOnCrossfadesToTheAlignedDrySignal)
{
    auto twin = loadBuilt (GetParam());
    ASSERT_NE (twin, nullptr);
    listenToSidechain (*plugin);
    listenToSidechain (*twin);
    Player bypassed (*plugin), processed (*twin);
    for (int block = 0; block < 3; ++block)
    {
        bypassed.play (480, false);
        processed.play (480, false);
    }

    const auto e = fadePositions ({ { 1.0, 1920 } });
    for (int block = 0; block < 4; ++block)
    {
        const auto p = processed.play (480, false);
        const auto y = bypassed.play (480, true);
        EXPECT_GT (std::abs (p.getSample (0, 100) - bypassed.dry (0, 100)), 1.0e-3f); // the two sounds differ
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 480; ++i)
            {
                const auto g = dryShare (e[static_cast<size_t> (block * 480 + i)]);
                const auto expected = p.getSample (ch, i) + (bypassed.dry (ch, i) - p.getSample (ch, i)) * g;
                ASSERT_NEAR (y.getSample (ch, i), expected, 5.0e-5) << "block " << block << " channel " << ch << " sample " << i;
            }
    }
}

// Bypass on for 5 ms and off again: the fade turns round a quarter of the way and comes back to
// exactly the processed sound.
TEST_P (HostBypass, AShortBypassTurnsTheFadeAround)
{
    auto twin = loadBuilt (GetParam());
    ASSERT_NE (twin, nullptr);
    listenToSidechain (*plugin);
    listenToSidechain (*twin);
    Player switched (*plugin), processed (*twin);
    switched.play (480, false);
    processed.play (480, false);

    const auto e = fadePositions ({ { 1.0, 240 }, { 0.0, 480 } });
    size_t at = 0;
    for (const auto& [samples, bypass] : { std::pair { 240, true }, std::pair { 480, false } })
    {
        const auto p = processed.play (samples, false);
        const auto y = switched.play (samples, bypass);
        for (int i = 0; i < samples; ++i, ++at)
        {
            const auto g = dryShare (e[at]);
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto expected = p.getSample (ch, i) + (switched.dry (ch, i) - p.getSample (ch, i)) * g;
                ASSERT_NEAR (y.getSample (ch, i), expected, 5.0e-5) << "sample " << at << " channel " << ch;
            }
        }
    }

    const auto p = processed.play (480, false);
    const auto y = switched.play (480, false);
    for (int i = 0; i < 480; ++i)
        ASSERT_EQ (y.getSample (0, i), p.getSample (0, i)) << i;
}

TARVO_FOR_EACH_FORMAT (HostBypass);
} // namespace tarvo::test
