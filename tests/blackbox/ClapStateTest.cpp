// The CLAP state is exactly the processor's own state bytes, however the host's streams split
// them: reads of a few bytes at a time and writes that take only a few bytes per call.
#include "tests/support/PluginFixture.h"
#include "tools/host/ClapHostedPlugin.h"

namespace tarvo::test
{
namespace
{
std::unique_ptr<host::ClapHostedPlugin> loadClapHost()
{
    auto plugin = loadBuilt (Format::clap);
    auto* clap = dynamic_cast<host::ClapHostedPlugin*> (plugin.get());
    if (clap == nullptr)
        return {};
    plugin.release();
    return std::unique_ptr<host::ClapHostedPlugin> (clap);
}

constexpr int readsOfOneToSevenBytes = 7;
constexpr int writesOfThreeBytes = 3;
} // namespace

class ClapState : public testing::Test
{
protected:
    void SetUp() override
    {
        source = loadClapHost();
        target = loadClapHost();
        ASSERT_NE (source, nullptr);
        ASSERT_NE (target, nullptr);
        // Unit Link off before Dual Unit on, so the timer has nothing to change behind our back.
        ASSERT_TRUE (source->setParameter ("unitLink", 0.0f));
        ASSERT_TRUE (source->setParameter ("dualUnit", 2.0f));
    }

    std::unique_ptr<host::ClapHostedPlugin> source, target;
};

TEST_F (ClapState, IsTheProcessorsOwnStateDocument)
{
    const auto state = source->getState();
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "TARVO");
}

TEST_F (ClapState, WritesTheSameBytesThroughAStreamThatTakesFewBytesPerCall)
{
    const auto whole = source->getState();
    ASSERT_GT (whole.getSize(), 16u);
    source->limitStateStreamChunks (0, writesOfThreeBytes);
    EXPECT_EQ (source->getState(), whole);
}

TEST_F (ClapState, RoundTripsThroughReadsOfOneToSevenBytes)
{
    const auto whole = source->getState();
    target->limitStateStreamChunks (readsOfOneToSevenBytes, writesOfThreeBytes);
    ASSERT_TRUE (target->setState (whole));

    EXPECT_EQ (target->getParameter ("dualUnit"), 2.0f);
    EXPECT_EQ (target->getParameter ("unitLink"), 0.0f);
    EXPECT_EQ (target->getState(), whole);
    target->pumpMessages (50); // anything the plug-in queued for the host arrives now
    EXPECT_TRUE (target->takeParameterEdits().empty()) << "a restored state is not the plug-in's own edit";
}

TEST_F (ClapState, RefusesAnEmptyState)
{
    EXPECT_FALSE (target->setState ({}));
    EXPECT_EQ (target->getParameter ("dualUnit"), 0.0f);
}
} // namespace tarvo::test
