/*
 * Lists the processor's ranged parameters once, on first use, from a short-lived probe: their ids
 * in layout order, their ranges, and a map from numeric id back to string id. Every lookup and
 * conversion reads that static copy, never the probe.
 */
#include "tools/host/ParameterDirectory.h"

#include "plugin/NumericParameterId.h"
#include "processor/TarvoProcessor.h"
#include "tools/host/BareProcessor.h"

#include <map>

namespace tarvo::host
{
namespace
{
// A bare processor that only holds the layout, so its parameters can be listed.
class LayoutProbe final : public BareProcessor
{
public:
    LayoutProbe() : state (*this, nullptr, "PROBE", tarvo::createParameterLayout()) {}

private:
    juce::AudioProcessorValueTreeState state;
};

struct Directory
{
    juce::StringArray ids;
    std::map<juce::String, juce::NormalisableRange<float>> ranges;
    std::map<std::uint32_t, juce::String> byNumericId;
};

// Copied out of a short-lived probe: the layout's parameters do not outlive JUCE's shutdown here.
const Directory& directory()
{
    // A function-local static, so the probe is built only once even if several threads ask first.
    static const Directory d = []
    {
        LayoutProbe probe;
        Directory result;
        // Parameters that are not ranged are skipped, so every lookup treats them as unknown.
        for (auto* p : probe.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                const auto id = ranged->getParameterID();
                result.ids.add (id);
                result.ranges.emplace (id, ranged->getNormalisableRange());
                // If two string ids share a numeric id, emplace keeps the first.
                result.byNumericId.emplace (tarvo::numericParameterId (id), id);
            }
        return result;
    }();
    return d;
}

const juce::NormalisableRange<float>* rangeOf (const juce::String& id)
{
    const auto& ranges = directory().ranges;
    const auto it = ranges.find (id);
    return it != ranges.end() ? &it->second : nullptr;
}
} // namespace

const juce::StringArray& parameterDirectory() { return directory().ids; }

juce::String parameterIdFor (std::uint32_t numericId)
{
    const auto& map = directory().byNumericId;
    const auto it = map.find (numericId);
    return it != map.end() ? it->second : juce::String();
}

float normalisedFromPlain (const juce::String& id, float plainValue)
{
    const auto* range = rangeOf (id);
    return range != nullptr ? range->convertTo0to1 (range->snapToLegalValue (plainValue)) : plainValue;
}

float plainFromNormalised (const juce::String& id, float normalised)
{
    const auto* range = rangeOf (id);
    // Clamping first means a normalised 1.2 gives the range's end, as 1.0 would.
    return range != nullptr ? range->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)) : normalised;
}
} // namespace tarvo::host
