#pragma once

#include <JuceHeader.h>

#include <future>
#include <utility>

namespace tarvo::test
{
// Runs f on the host's message thread and waits for it, as a validator built on JUCE does for the
// calls a VST3 host makes there (its own steps run on a thread of their own, ValidatorMain.cpp).
template <typename Function>
auto onMessageThread (Function&& f) -> decltype (f())
{
    std::packaged_task<decltype (f())()> task (std::forward<Function> (f));
    auto result = task.get_future();
    juce::MessageManager::callAsync ([&task] { task(); });
    return result.get();
}

// The built VST3 made through JUCE's own hosting on the host's message thread; null on failure.
inline std::unique_ptr<juce::AudioPluginInstance> makeHostedVst3 (const juce::File& bundle, juce::String& error)
{
    return onMessageThread ([&bundle, &error]
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle.getFullPathName());
        return types.isEmpty() ? nullptr : format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    });
}

// A VST3 host takes and sets a state on its message thread.
inline juce::MemoryBlock stateOf (juce::AudioPluginInstance& plugin)
{
    return onMessageThread ([&plugin]
    {
        juce::MemoryBlock block;
        plugin.getStateInformation (block);
        return block;
    });
}

inline void restore (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& state)
{
    onMessageThread ([&plugin, &state] { plugin.setStateInformation (state.getData(), (int) state.getSize()); });
}
} // namespace tarvo::test
