// CLAP hosts draw an automation lane from a parameter's min to its max and may clamp to them, so
// every range must have min <= max and rise the way the knob turns. Attack and release run
// downwards in their own units (the right end is the fastest time), so the CLAP build publishes
// them as normalised values with the usual value texts; the VST3 build and the state stay as they are.
#include "tests/support/PluginFixture.h"
#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/ParameterDirectory.h"

namespace tarvo::test
{
namespace
{
const char* const downwardRanges[] = { "attack",  "release",  "attack2",     "release2",
                                       "sideAttack", "sideRelease", "side2Attack", "side2Release" };
} // namespace

class ClapParameterRanges : public testing::Test
{
protected:
    void SetUp() override
    {
        vst3 = loadBuilt (Format::vst3);
        loaded = loadBuilt (Format::clap);
        clap = dynamic_cast<host::ClapHostedPlugin*> (loaded.get());
        ASSERT_NE (vst3, nullptr);
        ASSERT_NE (clap, nullptr);
    }

    std::unique_ptr<host::HostedPlugin> vst3, loaded;
    host::ClapHostedPlugin* clap = nullptr;
};

// The text at a CLAP parameter's min and max is the VST3's text at the knob's left and right end.
TEST_F (ClapParameterRanges, RunFromMinToMaxTheWayTheKnobTurns)
{
    int normalisedOnes = 0;
    for (const auto& info : clap->clapParameters())
    {
        const auto id = host::parameterIdFor (info.id);
        if (id.isEmpty())
            continue; // the host bypass
        SCOPED_TRACE (id);
        EXPECT_LE (info.min_value, info.max_value);
        EXPECT_GE (info.default_value, info.min_value);
        EXPECT_LE (info.default_value, info.max_value);

        // Asked without setting: the plug-in's parameter links would rewrite some values on their
        // next timer tick (a split stereo edit copies the main settings to the twins).
        const struct { float knob; double clapValue; } ends[] = { { 0.0f, info.min_value }, { 1.0f, info.max_value } };
        for (const auto& end : ends)
            EXPECT_EQ (clap->clapValueText (id, end.clapValue), vst3->textAtKnobPosition (id, end.knob)) << "knob at " << end.knob;
        normalisedOnes += info.min_value == 0.0 && info.max_value == 1.0 && (info.flags & CLAP_PARAM_IS_STEPPED) == 0 ? 1 : 0;
    }
    EXPECT_GE (normalisedOnes, 8);
}

// A value automated in the CLAP build is the setting the VST3's knob has at the same normalised
// position, and the saved state keeps it in the parameter's own unit as before.
TEST_F (ClapParameterRanges, DownwardParametersCarryTheKnobPositionIntoTheState)
{
    for (const auto* id : downwardRanges)
    {
        SCOPED_TRACE (id);
        for (const double position : { 0.0, 0.5, 1.0 })
        {
            const auto plain = host::plainFromNormalised (id, static_cast<float> (position));
            ASSERT_TRUE (clap->setClapValue (id, position));
            EXPECT_NEAR (clap->clapValue (id), position, 1.0e-6);
            EXPECT_NEAR (clap->getParameter (id), plain, 1.0e-3f);
            ASSERT_TRUE (vst3->setParameter (id, plain));
            EXPECT_EQ (clap->parameterText (id), vst3->parameterText (id));

            const auto state = clap->getState();
            const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
            ASSERT_NE (xml, nullptr);
            const auto* saved = xml->getChildByAttribute ("id", id);
            ASSERT_NE (saved, nullptr);
            EXPECT_NEAR (saved->getDoubleAttribute ("value"), plain, plain * 1.0e-5);
        }
    }
    EXPECT_NEAR (clap->getParameter ("attack"), 20.0f, 1.0e-3f) << "the right end is the fastest attack";
}

// The plug-in's own changes reach the host in the same convention: turning Dual Unit on gives
// unit 2 a copy of unit 1's attack on the next timer tick.
TEST_F (ClapParameterRanges, ThePluginsOwnChangesUseTheSameConvention)
{
    ASSERT_TRUE (clap->setClapValue ("attack", 0.5));
    ASSERT_TRUE (clap->setParameter ("dualUnit", 1.0f));

    std::vector<host::ParameterEdit> attack2Values;
    waitFor ([&] { return ! attack2Values.empty(); }, [&] // however slowly the timer comes
    {
        clap->pumpMessages (20);
        for (const auto& edit : clap->takeParameterEdits())
            if (edit.id == "attack2" && edit.kind == host::ParameterEdit::Kind::value)
                attack2Values.push_back (edit);
    });
    ASSERT_FALSE (attack2Values.empty());
    EXPECT_NEAR (attack2Values.back().plainValue, host::plainFromNormalised ("attack2", 0.5f), 1.0e-3f);
    EXPECT_NEAR (clap->clapValue ("attack2"), 0.5, 1.0e-6);
}
} // namespace tarvo::test
