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

constexpr std::pair<const char*, const char*> unit2Copies[] = {
    { "input2", "input" }, { "output2", "output" }, { "attack2", "attack" }, { "scHpf2", "scHpf" },
    { "release2", "release" }, { "unit2Ratio1", "ratio1" }, { "unit2Ratio2", "ratio2" }, { "unit2Ratio3", "ratio3" },
    { "unit2Ratio4", "ratio4" }, { "side2Input", "sideInput" }, { "side2Output", "sideOutput" },
    { "side2Attack", "sideAttack" }, { "side2Release", "sideRelease" }, { "side2Ratio1", "sideRatio1" },
    { "side2Ratio2", "sideRatio2" }, { "side2Ratio3", "sideRatio3" }, { "side2Ratio4", "sideRatio4" },
};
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
        // Unit Link off before Dual Unit on, so the timer does not release the link itself. Releasing
        // it makes the plug-in's timer give unit 2 a copy of unit 1 once (in Parallel every row is a
        // plain copy): the tests start when that copy is in place, so nothing changes behind them.
        ASSERT_TRUE (source->setParameter ("unitLink", 0.0f));
        ASSERT_TRUE (source->setParameter ("dualUnit", 2.0f));
        ASSERT_TRUE (waitFor ([this] { return unit2HoldsUnit1 (*source); }, [this] { source->pumpMessages (10); }));
    }

    static bool unit2HoldsUnit1 (host::HostedPlugin& plugin)
    {
        for (const auto& [unit2, unit1] : unit2Copies)
            if (plugin.getParameter (unit2) != plugin.getParameter (unit1))
                return false;
        return true;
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
} // namespace tarvo::test
