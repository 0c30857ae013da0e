/*
 * Checks what a host reads of the plug-in's identity through the built format the fixture
 * supplies: name, vendor, version and categories, program names, which bus layouts it accepts, and
 * audible output in several accepted layouts. Category checks branch on the format, since VST3 and
 * CLAP describe a plug-in differently.
 */
#include "tests/support/PluginFixture.h"

namespace tarvo::test
{
class PluginIdentity : public EachFormat {};

TEST_P (PluginIdentity, NameVendorVersionAndCategory)
{
    EXPECT_EQ (plugin->name(), "TARVO-20");
    EXPECT_EQ (plugin->vendor(), "Halvik DSP");
    EXPECT_EQ (plugin->version(), "1.0.7");
    const auto categories = plugin->categories();
    // VST3 reports sub-categories such as Fx and Dynamics; CLAP lists feature strings, each
    // checked on its own.
    if (GetParam() == Format::vst3)
    {
        EXPECT_TRUE (categories.contains ("Fx")) << categories.joinIntoString ("|");
        EXPECT_TRUE (categories.contains ("Dynamics")) << categories.joinIntoString ("|");
    }
    else
    {
        for (auto feature : { "audio-effect", "compressor", "stereo" })
            EXPECT_TRUE (categories.contains (feature)) << feature;
    }
}

TEST_P (PluginIdentity, EveryProgramHasAName)
{
    // A VST3 host sees no program list while the plug-in has a single program.
    if (plugin->numPrograms() > 0)
    {
        EXPECT_EQ (plugin->programName (0), "Default");
    }
    // With no programs this loop runs zero times, so a plug-in showing no program list passes.
    for (int p = 0; p < plugin->numPrograms(); ++p)
        EXPECT_TRUE (plugin->programName (p).isNotEmpty()) << p;
}

struct LayoutCase
{
    host::BusLayout layout;
    bool accepted;
};

TEST_P (PluginIdentity, AcceptsTheSupportedBusLayouts)
{
    // Each layout is main in, main out and side-chain channel counts; two in to one out is the
    // only case expected to be refused.
    const LayoutCase cases[] = {
        { { 1, 1, 0 }, true },  { { 1, 2, 0 }, true },  { { 2, 2, 0 }, true },
        { { 2, 2, 1 }, true },  { { 2, 2, 2 }, true },  { { 1, 2, 2 }, true },
        { { 2, 1, 0 }, false },
    };
    for (const auto& c : cases)
    {
        const auto accepted = plugin->setLayout (c.layout);
        EXPECT_EQ (accepted, c.accepted) << c.layout.mainIn << " in, " << c.layout.mainOut << " out, sidechain "
                                         << c.layout.sidechain;
        if (accepted)
        {
            // An accepted layout must also be the one the plug-in reports back.
            const auto now = plugin->layout();
            EXPECT_EQ (now.mainIn, c.layout.mainIn);
            EXPECT_EQ (now.mainOut, c.layout.mainOut);
            EXPECT_EQ (now.sidechain, c.layout.sidechain);
        }
    }
}

TEST_P (PluginIdentity, RendersAudioInEverySupportedLayout)
{
    const auto input = host::makeDefaultSignal (48000.0, 0.5);
    for (const host::BusLayout l : { host::BusLayout { 1, 1, 0 }, host::BusLayout { 1, 2, 0 }, host::BusLayout { 2, 2, 2 } })
    {
        ASSERT_TRUE (plugin->setLayout (l));
        host::RenderOptions options;
        options.blockSize = 256;
        // The input also goes in as the side chain, so the 2, 2, 2 layout hears a signal on every
        // bus.
        const auto output = host::render (*plugin, input, &input, options);
        ASSERT_EQ (output.getNumChannels(), l.mainOut);
        // Every output channel must carry sound, so mono in to stereo out must fill both channels.
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
            EXPECT_GT (output.getMagnitude (ch, 0, output.getNumSamples()), 0.01f) << "channel " << ch;
    }
}

TARVO_FOR_EACH_FORMAT (PluginIdentity);
} // namespace tarvo::test
