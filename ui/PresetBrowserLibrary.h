#pragma once

#include "ui/PresetBrowser.h"

// What the browser's lists are made of, gathered once per event (one paint, one click, one tooltip):
// the user preset files with their metadata, the hidden and recent lists and the switch that shows
// hidden presets. Private to the browser's sources.
namespace tarvo::ui
{
struct PresetBrowser::Library
{
    int numFactory = 0;
    juce::Array<juce::File> userFiles;
    juce::StringArray userNames;
    std::vector<PresetMeta> userMeta;
    std::vector<bool> userReadable; // false: the file cannot be loaded as a preset (shown greyed)
    juce::StringArray hidden, recent;
    bool showHidden = false;

    int size() const { return numFactory + userFiles.size(); }
    bool isUser (int index) const { return index >= numFactory && index < size(); }
    juce::String nameOf (int index) const;
    juce::String descriptionOf (int index) const;
    juce::StringArray tagsOf (int index) const;
    bool isHiddenFactory (int index) const;
    bool isUnreadable (int index) const { return isUser (index) && ! userReadable[(size_t) (index - numFactory)]; }
};
} // namespace tarvo::ui
