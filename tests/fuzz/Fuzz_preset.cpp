// Preset file bytes: imported from anywhere (loadPresetFile), loaded from the presets folder
// (loadPreset), and their metadata read and rewritten the way the preset browser does.
#include "tests/fuzz/FuzzSupport.h"

#include "presets/FactoryPreset.h"
#include "presets/PresetMeta.h"
#include "presets/PresetsFolder.h"

#include <cmath>
#include <vector>

namespace
{
using namespace tarvo::fuzz;

std::unique_ptr<TarvoProcessor> fixture;
TarvoProcessor& processor() { return *fixture; }

std::vector<float> normalisedValues (TarvoProcessor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

int userIndexOf (TarvoProcessor& p, const juce::File& file)
{
    const auto list = p.presets().getUserPresets();
    const auto i = list.indexOf (file);
    return i < 0 ? -1 : tarvo::numFactoryPresets() + i;
}

// Loading from the folder after a metadata rewrite gives the values the import gave.
void checkSameValues (TarvoProcessor& p, const std::vector<float>& expected)
{
    const auto now = normalisedValues (p);
    for (size_t i = 0; i < now.size(); ++i)
        if (std::abs (now[i] - expected[i]) > 1.0e-6f)
            fail ("rewriting the metadata changed " + p.getParameters()[static_cast<int> (i)]->getName (64));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    fixture = makePreparedProcessor();
    shutDownAtExit ([] { fixture.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = processor();
    const auto file = tarvo::presetsFolder().getChildFile ("Fuzzed.tarvo20");
    writeBytes (file, data, size);

    p.presets().loadDefaultPreset();
    const auto imported = p.presets().loadPresetFile (file);
    checkProcessor (p);
    const auto importedValues = normalisedValues (p);

    p.presets().rescanUserPresets();
    const auto index = userIndexOf (p, file);
    if (index < 0)
        return 0; // an empty input removes the file

    auto meta = tarvo::readPresetMeta (file);
    meta.tags.add ("fuzz");
    const auto rewritten = tarvo::writePresetMeta (file, meta);

    p.presets().loadDefaultPreset();
    p.presets().loadPreset (index);
    checkProcessor (p);
    if (imported && rewritten)
        checkSameValues (p, importedValues);
    return 0;
}
