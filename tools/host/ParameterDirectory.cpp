#include "tools/host/ParameterDirectory.h"

#include "processor/TarvoProcessor.h"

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

constexpr int largestIndexedChoice = 64; // above this a discrete parameter is an integer range
} // namespace

const juce::StringArray& parameterDirectory()
{
    static const juce::StringArray ids = []
    {
        LayoutProbe probe;
        juce::StringArray result;
        for (auto* p : probe.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                result.add (withId->getParameterID());
        return result;
    }();
    return ids;
}

float normalisedFromPlain (juce::AudioProcessorParameter& p, float plainValue)
{
    if (p.isDiscrete() && p.getNumSteps() <= largestIndexedChoice && p.getNumSteps() > 1)
        return juce::jlimit (0.0f, 1.0f, plainValue / static_cast<float> (p.getNumSteps() - 1));
    return p.getValueForText (juce::String (plainValue) + " " + p.getLabel());
}
} // namespace tarvo::host
