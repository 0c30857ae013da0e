#pragma once

#include <JuceHeader.h>

// The per-user lists of the preset library, kept in the shared settings file. They are read afresh
// on every call; every change is saved at once. Message thread.
namespace tarvo
{
// Hidden factory presets, by name ("hiddenPresets", one per line).
juce::StringArray hiddenPresets();
// Hides (appends unless present) or unhides (removes every exact copy of) one key; blank entries
// are dropped on the way.
void setPresetHidden (const juce::String& key, bool hidden);

// Whether the browser lists hidden presets too ("showHiddenPresets", off by default).
bool showHiddenPresets();
void setShowHiddenPresets (bool show);

// Recently loaded presets, most recent first ("recentPresets"): "U:" + name for a user preset,
// "F:" + name for a factory preset. Blank entries are left out.
juce::StringArray recentPresets();
// Moves (or adds) the preset's key to the front and keeps the ten most recent.
void addRecentPreset (bool isUserPreset, const juce::String& name);
// A user preset got a new name: its entry keeps its place under the new name (a stale entry of
// the new name further down goes).
void renameRecentUserPreset (const juce::String& oldName, const juce::String& newName);
} // namespace tarvo
