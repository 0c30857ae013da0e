// The editor in both built formats, embedded the way a host embeds it (VST3 through JUCE's hosting,
// CLAP through our own host code's clap.gui calls), opened and closed many times, also while
// audio blocks are processed.
#include "base/SettingsStore.h"
#include "tests/support/EventWait.h"
#include "tools/host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
class EditorHosting : public testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The plug-in reads the same settings file: no update check, no first-run guide.
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        juce::String error;
        const auto file = juce::String (GetParam()) == "VST3" ? tarvo::host::builtVst3() : tarvo::host::builtClap();
        plugin = tarvo::host::loadPlugin (file, error);
        ASSERT_NE (plugin, nullptr) << error;
    }

    void processBlocks (int count)
    {
        juce::AudioBuffer<float> audio (2, 256);
        const juce::MidiBuffer midi;
        for (int i = 0; i < count; ++i)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int n = 0; n < audio.getNumSamples(); ++n)
                    audio.setSample (ch, n, 0.25f * std::sin (0.05f * (float) (n + i * 256)));
            plugin->process (audio, nullptr, midi, false);
        }
    }

    std::unique_ptr<tarvo::host::HostedPlugin> plugin;
};
} // namespace

TEST_P (EditorHosting, OpensAtItsSizeAndFollowsAHostResize)
{
    ASSERT_TRUE (plugin->openEditor());
    const auto pumpUntilSize = [&] (juce::Rectangle<int> size)
    {
        tarvo::test::waitFor ([&] { return plugin->editorSize() == size; }, [&] { plugin->pumpMessages (20); });
    };
    pumpUntilSize ({ 900, 405 });
    EXPECT_EQ (plugin->editorSize(), juce::Rectangle<int> (900, 405));

    plugin->resizeEditor (1800, 900);
    pumpUntilSize ({ 1800, 810 });
    EXPECT_EQ (plugin->editorSize(), juce::Rectangle<int> (1800, 810)) << "the aspect ratio holds";
    plugin->closeEditor();

    // The UI scale is kept with the instance: a reopened editor comes back at its size.
    ASSERT_TRUE (plugin->openEditor());
    EXPECT_EQ (plugin->editorSize(), juce::Rectangle<int> (1800, 810));
    plugin->closeEditor();
    EXPECT_EQ (plugin->editorSize(), juce::Rectangle<int>());
}

TEST_P (EditorHosting, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    ASSERT_TRUE (plugin->prepare (48000.0, 256, false));
    for (int i = 0; i < 50; ++i)
    {
        ASSERT_TRUE (plugin->openEditor()) << "round " << i;
        processBlocks (4);
        plugin->pumpMessages (i % 10 == 0 ? 40 : 2);
        processBlocks (2);
        plugin->closeEditor();
        processBlocks (1);
    }
    plugin->release();

    // Still a working plug-in afterwards.
    ASSERT_TRUE (plugin->openEditor());
    EXPECT_EQ (plugin->editorSize().getWidth(), 900);
    plugin->closeEditor();
}

INSTANTIATE_TEST_SUITE_P (BothFormats, EditorHosting, testing::Values ("VST3", "CLAP"));
