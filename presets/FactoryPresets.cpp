#include "presets/FactoryPreset.h"

#include "parameters/ParameterIds.h"
#include "presets/FactoryPresetTable.h"
#include "presets/FactoryPresetTags.h"
#include "presets/PresetValueLists.h"

#include <cstring>

namespace tarvo
{
namespace
{
const ParamValue* findLastEntry (const std::vector<ParamValue>& entries, const char* id)
{
    const ParamValue* found = nullptr;
    for (const auto& entry : entries)
        if (std::strcmp (entry.id, id) == 0)
            found = &entry;
    return found;
}
} // namespace

FactoryPreset makeFactoryPreset (const char* category, const char* name,
                                 std::vector<ParamValue> buttons, std::vector<ParamValue> values)
{
    auto entries = concatPresetValues (std::move (buttons), values);

    // Factory presets are balanced by hand, so automatic headroom stays off for all of them.
    entries.push_back ({ paramIds::headroomAuto, 0.0f });

    // Unit 2's side-chain filter follows unit 1's unless a record sets it itself.
    if (findLastEntry (entries, paramIds::scHpf2) == nullptr)
    {
        const auto* scHpf = findLastEntry (entries, paramIds::scHpf);
        entries.push_back ({ paramIds::scHpf2, scHpf != nullptr ? scHpf->value : 0.0f });
    }

    FactoryPreset preset { category, juce::String (juce::CharPointer_UTF8 (name)), std::move (entries), {}, {}, {} };
    preset.summary = summarizeFactoryPreset (category, preset.values);
    preset.tags = deriveFactoryTags (category, preset.name, preset.values);
    preset.description = factoryPresetDescription (preset.name);
    return preset;
}

const std::vector<FactoryPreset>& factoryPresets()
{
    // A function-local static: concurrent first callers wait for the one build.
    static const std::vector<FactoryPreset> table = buildFactoryPresetTable();
    return table;
}
} // namespace tarvo
