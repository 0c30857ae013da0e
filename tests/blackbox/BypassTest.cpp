// The host's bypass: in CLAP a parameter flagged as the host bypass, in VST3 JUCE's own bypass; both
// route to the processor's bypass path, which passes the input through untouched, only delayed by
// the latency the plug-in reports (so it lines up with the processed sound).
#include "tests/support/PluginFixture.h"
#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/ParameterDirectory.h"

namespace tarvo::test
{
// One fixture per plug-in format through EachFormat, whose loaded instance the tests reach as
// plugin.
class Bypass : public EachFormat {};

TEST_P (Bypass, EveryLayoutPassesTheInputDelayedByTheReportedLatency)
{
    const auto input = host::makeDefaultSignal (48000.0, 0.25);
    // Three main-bus shapes: stereo, mono into stereo, and mono with a two-channel side chain; the
    // same signal also feeds the side chain, so a leak from it would show.
    for (const host::BusLayout l : { host::BusLayout { 2, 2, 0 }, host::BusLayout { 1, 2, 0 }, host::BusLayout { 1, 1, 2 } })
    {
        ASSERT_TRUE (plugin->setLayout (l));
        host::RenderOptions options;
        options.blockSize = 128;
        options.bypassed = true;
        const auto output = host::render (*plugin, input, &input, options);
        // The latency is read only after the render and after the host has caught up, so it is the
        // value the plug-in settled on.
        letTheHostHearOfTheLatency (*plugin);
        const auto latency = plugin->latencySamples();
        ASSERT_GT (latency, 0) << "the default oversampling delays the processed sound";
        // Output channels past the main inputs take the last input channel: with 1 to 2, channel 1
        // must equal input channel 0 delayed; the first latency samples must be exact zeros.
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            for (int i = 0; i < output.getNumSamples(); ++i)
                ASSERT_EQ (output.getSample (ch, i), i < latency ? 0.0f : input.getSample (juce::jmin (ch, l.mainIn - 1), i - latency))
                    << l.mainIn << " to " << l.mainOut << ", channel " << ch << ", sample " << i;
    }
}

TARVO_FOR_EACH_FORMAT (Bypass);

namespace
{
// Keeps, in their order, only the infos flagged as the host bypass; an empty result means none is
// published.
std::vector<clap_param_info_t> bypassParameters (const std::vector<clap_param_info_t>& all)
{
    std::vector<clap_param_info_t> result;
    for (const auto& info : all)
        if ((info.flags & CLAP_PARAM_IS_BYPASS) != 0)
            result.push_back (info);
    return result;
}
} // namespace

TEST (ClapBypass, IsOneSteppedHostBypassBesideTheProcessorsParameters)
{
    auto plugin = loadBuilt (Format::clap);
    auto* clap = dynamic_cast<host::ClapHostedPlugin*> (plugin.get());
    ASSERT_NE (clap, nullptr);

    const auto all = clap->clapParameters();
    const auto bypass = bypassParameters (all);
    ASSERT_EQ (bypass.size(), 1u);
    EXPECT_NE (bypass[0].flags & CLAP_PARAM_IS_STEPPED, 0u);
    EXPECT_EQ (bypass[0].min_value, 0.0);
    EXPECT_EQ (bypass[0].max_value, 1.0);
    EXPECT_TRUE (host::parameterIdFor (bypass[0].id).isEmpty()) << "the bypass must not be a processor parameter";
    // The directory size plus one means the bypass is the only CLAP parameter beyond the
    // processor's own.
    EXPECT_EQ (all.size(), static_cast<size_t> (host::parameterDirectory().size()) + 1);
}

TEST (ClapBypass, StaysOutOfTheState)
{
    auto plugin = loadBuilt (Format::clap);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
    ASSERT_TRUE (plugin->prepare (48000.0, 64, false));
    juce::AudioBuffer<float> block (2, 64);
    block.clear();

    // Taken before any block, so a bypassed block and an active one must each leave the state
    // byte-for-byte unchanged.
    const auto before = plugin->getState();
    plugin->process (block, nullptr, {}, true);
    EXPECT_EQ (plugin->getState(), before);
    plugin->process (block, nullptr, {}, false);
    EXPECT_EQ (plugin->getState(), before);
}
} // namespace tarvo::test
