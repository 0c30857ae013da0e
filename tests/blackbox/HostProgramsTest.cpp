#include "presets/FactoryPreset.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/PluginFixture.h"
#include "tools/host/ParameterDirectory.h"

#include <cmath>
#include <map>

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
    // The plug-in loads a program on its own message thread, so the host sees the values a little
    // later: wait for them (up to two seconds), then report what differs.
    void expectPresetLoaded (int presetIndex)
    {
        const auto expected = expectedNormalised (layout, presetIndex);
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 2000.0;
        while (! matches (expected) && juce::Time::getMillisecondCounterHiRes() < deadline)
            plugin->pumpMessages (5);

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

// CLAP 1.1 has no host programs, so only VST3 has a program list to test.
INSTANTIATE_TEST_SUITE_P (Formats, HostPrograms, testing::Values (Format::vst3), formatParamName);
} // namespace tarvo::test
