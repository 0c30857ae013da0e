#pragma once

#include "tests/support/EventWait.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/Renderer.h"
#include "tools/host/TestSignals.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
enum class Format { vst3, clap };

inline const char* formatName (Format f) { return f == Format::vst3 ? "VST3" : "CLAP"; }

// hostName: what the host says it is (empty: the test host's own name, see HostedPlugin.h).
inline std::unique_ptr<host::HostedPlugin> loadBuilt (Format format, const juce::String& hostName = {})
{
    juce::String error;
    auto plugin = format == Format::vst3 ? host::loadVst3 (host::builtVst3(), error, hostName)
                                         : host::loadClap (host::builtClap(), error, hostName);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// A VST3 plug-in tells the host of a new latency through an asynchronous component restart, so the
// host knows the latency that prepareToPlay set only once the restart has come round to its message
// thread, which on a loaded machine can take long: pump until the host knows the latency the plug-in
// reports (bounded only so that a plug-in that never tells fails instead of hanging).
inline void letTheHostHearOfTheLatency (host::HostedPlugin& plugin)
{
    waitFor ([&] { return plugin.latencySamples() == plugin.latencyReportedByThePlugin(); },
             [&] { plugin.pumpMessages (5); });
    EXPECT_EQ (plugin.latencySamples(), plugin.latencyReportedByThePlugin()) << "the host never heard of the latency";
}

// A latency that the audio thread found (settings the host sent with the audio) reaches the host
// only after the plug-in's timer has reported it: pump until the host knows `expected`, measured
// from the output (bounded, as above).
inline void waitUntilTheHostKnowsTheLatency (host::HostedPlugin& plugin, int expected)
{
    waitFor ([&] { return plugin.latencySamples() == expected; }, [&] { plugin.pumpMessages (5); });
}

// Where the output first leaves silence, less where the input does: the delay of a dry path.
inline int delayOfADryPath (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output)
{
    const auto firstSound = [] (const juce::AudioBuffer<float>& b)
    {
        for (int i = 0; i < b.getNumSamples(); ++i)
            for (int ch = 0; ch < b.getNumChannels(); ++ch)
                if (b.getSample (ch, i) != 0.0f)
                    return i;
        return -1;
    };
    const auto in = firstSound (input), out = firstSound (output);
    return in < 0 || out < 0 ? -1 : out - in;
}

// Black-box tests run once per plug-in format.
class EachFormat : public testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        plugin = loadBuilt (GetParam());
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<host::HostedPlugin> plugin;
};

inline std::string formatParamName (const testing::TestParamInfo<Format>& info) { return formatName (info.param); }

#define TARVO_FOR_EACH_FORMAT(Suite) \
    INSTANTIATE_TEST_SUITE_P (Formats, Suite, testing::Values (tarvo::test::Format::vst3, tarvo::test::Format::clap), \
                              tarvo::test::formatParamName)
} // namespace tarvo::test
