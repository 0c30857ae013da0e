// Settings file bytes: the shared settings file read afresh, the preset library's lists read from
// it and changed in it (each change saves the whole file), and a preset loaded while it is there.
#include "tests/fuzz/FuzzSupport.h"

#include "presets/FactoryPreset.h"
#include "presets/PresetLists.h"
#include "base/SettingsStore.h"

namespace
{
using namespace tarvo::fuzz;

std::unique_ptr<TarvoProcessor> fixture;
TarvoProcessor& processor() { return *fixture; }

void checkRecentList (const juce::String& expectedFirst)
{
    const auto recent = tarvo::recentPresets();
    if (recent.size() > 10 || recent.isEmpty() || recent[0] != expectedFirst)
        fail ("recent presets: " + recent.joinIntoString ("|"));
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
    tarvo::settings::release();
    writeBytes (tarvo::settings::file(), data, size);

    // The lists and switches the preset browser reads.
    tarvo::hiddenPresets();
    tarvo::showHiddenPresets();
    tarvo::recentPresets();

    // Loading a factory preset puts it first in the recent list, also over a file full of junk.
    const auto presetIndex = static_cast<int> (size % static_cast<size_t> (tarvo::numFactoryPresets()));
    p.presets().loadPreset (presetIndex);
    checkProcessor (p);
    const auto expectedFirst = "F:" + p.presets().getCurrentPreset().name;
    checkRecentList (expectedFirst);

    tarvo::setPresetHidden (expectedFirst.substring (2), true);
    tarvo::setPresetHidden ("", false);

    // What was saved reads back the same in the next session.
    tarvo::settings::release();
    checkRecentList (expectedFirst);
    if (! tarvo::hiddenPresets().contains (expectedFirst.substring (2)))
        fail ("hidden preset lost");
    return 0;
}
