#pragma once

#include "tools/host/HostedPlugin.h"
#include "tools/host/Renderer.h"
#include "tools/host/TestSignals.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
enum class Format { vst3, clap };

inline const char* formatName (Format f) { return f == Format::vst3 ? "VST3" : "CLAP"; }

inline std::unique_ptr<host::HostedPlugin> loadBuilt (Format format)
{
    juce::String error;
    auto plugin = format == Format::vst3 ? host::loadVst3 (host::builtVst3(), error)
                                         : host::loadClap (host::builtClap(), error);
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}

// A VST3 plug-in tells the host of a new latency through an asynchronous component restart, so the
// host knows the latency that prepareToPlay set only after a turn of the message loop.
inline void letTheHostHearOfTheLatency (host::HostedPlugin& plugin) { plugin.pumpMessages (50); }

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
