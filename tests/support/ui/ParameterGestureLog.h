/*
 * Listens to every parameter of a processor for the object's whole life and keeps tallies per
 * parameter id: gesture starts, gesture ends, value changes, and changes made while no gesture of
 * that id was open. A running open count per id decides which changes are loose. Tests read the
 * tallies afterwards.
 */
#pragma once

#include "processor/TarvoProcessor.h"

#include <map>

namespace tarvo::test::ui
{
// The gestures and value changes of every parameter, by id, as a host's parameter listener sees
// them while this lives.
class ParameterGestureLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ParameterGestureLog (TarvoProcessor& p) : processor (p)
    {
        for (auto* param : processor.getParameters())
            param->addListener (this);
    }
    ~ParameterGestureLog() override
    {
        for (auto* param : processor.getParameters())
            param->removeListener (this);
    }

    int begins (const juce::String& id) const { return count (beginCounts, id); }
    int ends (const juce::String& id) const { return count (endCounts, id); }
    int changes (const juce::String& id) const { return count (changeCounts, id); }
    int changesOutsideGestures (const juce::String& id) const { return count (looseChanges, id); }
    // Compares the whole maps, so an id with only begins (or only ends) recorded makes this false,
    // while equal counts on every id make it true.
    bool allClosed() const { return beginCounts == endCounts; }

private:
    static int count (const std::map<juce::String, int>& counts, const juce::String& id)
    {
        const auto it = counts.find (id);
        return it == counts.end() ? 0 : it->second;
    }
    // Indexes the processor's parameter list with the listener's index. A parameter that is not
    // ranged yields an empty id, so all such parameters share one tally.
    juce::String idOf (int index) const
    {
        auto* param = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
        return param != nullptr ? param->paramID : juce::String();
    }
    void parameterValueChanged (int index, float) override
    {
        const auto id = idOf (index);
        ++changeCounts[id];
        // A change is loose when no gesture of its id is open. For example, begin, change, end,
        // change gives changes 2 and loose 1.
        looseChanges[id] += openCounts[id] == 0 ? 1 : 0;
    }
    void parameterGestureChanged (int index, bool starting) override
    {
        const auto id = idOf (index);
        ++(starting ? beginCounts : endCounts)[id];
        openCounts[id] += starting ? 1 : -1;
    }

    TarvoProcessor& processor;
    std::map<juce::String, int> beginCounts, endCounts, changeCounts, looseChanges, openCounts;
};
} // namespace tarvo::test::ui
