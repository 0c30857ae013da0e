#include "presets/FactoryPreset.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/HostStateDocument.h"
#include "tests/support/PluginFixture.h"
#include "tools/host/ParameterDirectory.h"

#include <cmath>
#include <map>
#include <optional>

namespace tarvo::test
{
namespace
{
// What a fresh instance holds after factory preset `index` is laid over the defaults, as the
// normalised values a host reads. Worked out from the records and the layout's ranges alone.
std::map<juce::String, float> expectedNormalised (TarvoProcessor& layout, int index)
{
    std::map<juce::String, float> values;
    for (auto* p : layout.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            values[ranged->getParameterID()] = ranged->getDefaultValue();

    if (index >= 0)
        for (const auto& entry : factoryPresets()[static_cast<size_t> (index)].values)
            values[entry.id] = layout.parameters.getParameter (entry.id)->convertTo0to1 (entry.value);
    return values;
}
} // namespace

class HostPrograms : public EachFormat
{
protected:
    // The plug-in loads a program on its own message thread, so the host sees the values later, on
    // a busy machine much later: wait for them, then report what differs.
    void expectPresetLoaded (int presetIndex)
    {
        const auto expected = expectedNormalised (layout, presetIndex);
        waitFor ([&] { return matches (expected); }, [&] { plugin->pumpMessages (5); });

        for (const auto& [id, value] : expected)
            EXPECT_NEAR (normalised (id), value, tolerance) << "preset " << presetIndex << ", " << id;
    }

    bool matches (const std::map<juce::String, float>& expected)
    {
        for (const auto& [id, value] : expected)
            if (std::abs (normalised (id) - value) > tolerance)
                return false;
        return true;
    }

    // The host reads plain values; the presets are compared on the normalised scale.
    float normalised (const juce::String& id) { return host::normalisedFromPlain (id, plugin->getParameter (id)); }

    static constexpr float tolerance = 1.0e-4f;
    TarvoProcessor layout;
};

TEST_P (HostPrograms, DefaultAndTheNinetyFactoryPresetsAreNamed)
{
    ASSERT_EQ (plugin->numPrograms(), 91);
    EXPECT_EQ (plugin->programName (0), "Default");
    for (int p = 1; p <= 90; ++p)
    {
        const auto& preset = factoryPresets()[static_cast<size_t> (p - 1)];
        EXPECT_EQ (plugin->programName (p), juce::String (preset.category) + " - " + preset.name) << p;
    }
}

TEST_P (HostPrograms, SelectingProgramNLoadsFactoryPresetNMinusOne)
{
    for (int p = 1; p <= 90; ++p)
    {
        plugin->setProgram (p);
        expectPresetLoaded (p - 1);
        if (HasFailure())
            break;
    }

    plugin->setProgram (0);
    expectPresetLoaded (-1);
}

// The plug-in loads a program on its own message thread; a host that saves right after choosing
// one (a renderer, a project saved at once) must still get that program, values and name.
TEST_P (HostPrograms, AStateSavedRightAfterAProgramChangeHoldsThatProgram)
{
    const auto storedValue = [] (const juce::XmlElement& document, const juce::String& id) -> std::optional<float>
    {
        for (auto* param : document.getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == id)
                return (float) param->getDoubleAttribute ("value");
        return std::nullopt;
    };

    for (int p = 1; p <= 91; ++p)
    {
        const int program = p % 91; // the ninety presets, then "Default"
        plugin->setProgram (program);
        const auto document = processorDocumentOf (GetParam(), plugin->getState());
        ASSERT_NE (document, nullptr);
        const auto expectedName = program == 0 ? juce::String ("Default") : juce::String (factoryPresets()[(size_t) program - 1].name);
        EXPECT_EQ (document->getStringAttribute ("presetName"), expectedName) << "program " << program;

        for (const auto& [id, value] : expectedNormalised (layout, program - 1))
        {
            auto* parameter = layout.parameters.getParameter (id);
            const auto stored = storedValue (*document, id);
            ASSERT_TRUE (stored.has_value()) << id;
            EXPECT_NEAR (parameter->convertTo0to1 (*stored), value, tolerance) << "program " << program << ", " << id;
        }
        if (HasFailure())
            break;
    }
}

// CLAP 1.1 has no host programs, so only VST3 has a program list to test.
INSTANTIATE_TEST_SUITE_P (Formats, HostPrograms, testing::Values (Format::vst3), formatParamName);
} // namespace tarvo::test
