#pragma once

#include <JuceHeader.h>

#include <vector>

namespace tarvo
{
// One parameter setting of a factory preset, as a plain value in the parameter's own units
// (dB, microseconds for attack times, milliseconds for release times, percent, hertz, 0/1 for
// switches, the choice index for choices). The id points at a string literal of the table.
struct ParamValue
{
    const char* id;
    float value;
};

// One of the factory presets compiled into the plug-in. A record names only what differs from
// the parameter defaults; loading it starts from the defaults and applies `values` in order.
struct FactoryPreset
{
    const char* category;
    juce::String name;
    std::vector<ParamValue> values;
    juce::String summary;
    juce::StringArray tags;
    juce::String description;
};

// The table, in its fixed order: the index is the combined preset index and the host program
// number minus one. Built once on the first call (safe from any thread), never changed after.
const std::vector<FactoryPreset>& factoryPresets();

// The number of factory presets: the first user preset's combined preset index.
inline int numFactoryPresets() { return static_cast<int> (factoryPresets().size()); }

// Builds one record: buttons, then values, then automatic headroom off and unit 2's side-chain
// filter set to unit 1's; the summary, tags and description are derived from the result.
FactoryPreset makeFactoryPreset (const char* category, const char* name,
                                 std::vector<ParamValue> buttons, std::vector<ParamValue> values);

// The browser's one-line description of the factory preset with exactly this name, or empty.
juce::String factoryPresetDescription (const juce::String& name);
} // namespace tarvo
