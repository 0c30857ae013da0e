#include "tools/host/ParameterDirectory.h"

#include "plugin/NumericParameterId.h"
#include "processor/TarvoProcessor.h"

#include <map>

namespace tarvo::host
{
namespace
{
// A bare processor that only holds the layout, so its parameters can be listed.
class LayoutProbe final : public juce::AudioProcessor
{
public:
    LayoutProbe() : state (*this, nullptr, "PROBE", tarvo::createParameterLayout()) {}
    const juce::String getName() const override { return "probe"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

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
    static const Directory d = []
    {
        LayoutProbe probe;
        Directory result;
        for (auto* p : probe.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            {
                const auto id = ranged->getParameterID();
                result.ids.add (id);
                result.ranges.emplace (id, ranged->getNormalisableRange());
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
    return range != nullptr ? range->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)) : normalised;
}
} // namespace tarvo::host
