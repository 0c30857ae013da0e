#include "tests/support/ParameterTable.h"
#include "tests/support/PluginFixture.h"

namespace tarvo::test
{
class PublishedParameters : public EachFormat {};

// Hosts see only normalised values, so the defaults are checked through their texts.
TEST_P (PublishedParameters, MatchTheTableInHostOrder)
{
    const auto published = plugin->parameters();
    ASSERT_EQ (published.size(), expectedParameters.size());

    for (size_t i = 0; i < expectedParameters.size(); ++i)
    {
        const auto& row = expectedParameters[i];
        const auto& info = published[i];
        SCOPED_TRACE (row.id);

        EXPECT_EQ (info.id, row.id) << "position " << i;
        EXPECT_EQ (info.name, row.name);
        if (GetParam() == Format::vst3) // CLAP parameters carry no unit label; their texts do
        {
            EXPECT_EQ (info.label, row.label);
        }
        EXPECT_EQ (info.automatable, row.automatable);
        EXPECT_EQ (plugin->parameterText (info.id), row.defaultText);
        EXPECT_NEAR (plugin->getParameter (info.id), info.defaultValue, 1.0e-6f) << "a fresh instance starts at the default";
    }
}

TARVO_FOR_EACH_FORMAT (PublishedParameters);

// A project moved between the two formats must find the same parameters with the same values.
TEST (PublishedParametersInBothFormats, Agree)
{
    auto vst3 = loadBuilt (Format::vst3);
    auto clap = loadBuilt (Format::clap);
    ASSERT_NE (vst3, nullptr);
    ASSERT_NE (clap, nullptr);

    const auto fromVst3 = vst3->parameters();
    const auto fromClap = clap->parameters();
    ASSERT_EQ (fromVst3.size(), fromClap.size());
    for (size_t i = 0; i < fromVst3.size(); ++i)
    {
        const auto& a = fromVst3[i];
        const auto& b = fromClap[i];
        SCOPED_TRACE (a.id);
        EXPECT_EQ (a.id, b.id) << "position " << i;
        EXPECT_EQ (a.name, b.name);
        EXPECT_EQ (a.automatable, b.automatable);
        // VST3 defaults pass through a normalised float, so allow its rounding.
        EXPECT_NEAR (a.defaultValue, b.defaultValue, 1.0e-6f * juce::jmax (1.0f, std::abs (b.defaultValue)) * 4.0f);
        EXPECT_EQ (vst3->parameterText (a.id), clap->parameterText (b.id));
    }
}
} // namespace tarvo::test
