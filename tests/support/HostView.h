/*
 * Records what a host would hear from a TarvoProcessor through its listener calls: the last
 * normalised value and the gesture begin and end counts, each keyed by parameter index. It
 * registers itself on construction and unregisters on destruction, so the processor must outlive
 * it. changedIds and indexOf translate between these indexes and parameter IDs.
 */
#pragma once

#include "processor/TarvoProcessor.h"

#include <map>
#include <set>

namespace tarvo::test
{
// What a host hears of a processor while this lives: every value change and gesture the processor
// reports through its listeners, by parameter index.
class HostView final : public juce::AudioProcessorListener
{
public:
    explicit HostView (TarvoProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostView() override { processor.removeListener (this); }

    // Only the latest value per index is kept, so several changes to one parameter leave a single
    // entry.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override { values[index] = value; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++begins[index]; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++ends[index]; }

    // Indexes without an ID collapse into one empty string in the set.
    std::set<juce::String> changedIds() const
    {
        std::set<juce::String> ids;
        for (const auto& [index, value] : values)
            ids.insert (idOf (index));
        return ids;
    }

    juce::String idOf (int index) const
    {
        // An index out of range, or a parameter that is not an AudioProcessorParameterWithID,
        // yields an empty string.
        auto* parameter = dynamic_cast<juce::AudioProcessorParameterWithID*> (processor.getParameters()[index]);
        return parameter != nullptr ? parameter->paramID : juce::String();
    }

    // Linear scan through idOf. Gives -1 when no parameter has that ID.
    int indexOf (const juce::String& id) const
    {
        const auto& list = processor.getParameters();
        for (int i = 0; i < list.size(); ++i)
            if (idOf (i) == id)
                return i;
        return -1;
    }

    std::map<int, float> values; // the last value reported, normalised
    std::map<int, int> begins, ends;

private:
    TarvoProcessor& processor;
};
} // namespace tarvo::test
