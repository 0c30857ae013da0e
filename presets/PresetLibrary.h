#pragma once

#include "presets/PresetMeta.h"

#include <JuceHeader.h>

namespace tarvo
{
// The preset that is current: a combined preset index (the factory presets 0 .. N - 1, then the
// user preset files in list order; -1 = none) and the name shown for it.
struct CurrentPreset
{
    int index = -1;
    juce::String name;
};

// What the preset browser may do with the presets of one plug-in instance: list the user preset
// files, load, rename, delete and describe presets. Each instance has one, its processor's preset
// manager; the browser sees it only through this face. Message thread only, unless a line says otherwise.
class PresetLibrary
{
public:
    virtual ~PresetLibrary() = default;

    virtual void rescanUserPresets() = 0;
    // A copy of the user preset list; safe on any thread (getCurrentPreset likewise).
    virtual juce::Array<juce::File> getUserPresets() const = 0;
    virtual CurrentPreset getCurrentPreset() const = 0;
    virtual bool isUserPresetIndex (int index) const = 0;

    virtual bool loadPreset (int index) = 0; // false (nothing changed) for a user preset that cannot be read
    virtual void loadDefaultPreset() = 0;

    // The star and the recent-list entry move with the preset to its new name.
    virtual bool renameUserPreset (int index, const juce::String& newName) = 0;
    // To the desktop's trash only; false (the file untouched) when it cannot go there, so that the
    // user is asked before deleteUserPresetForGood removes it for good.
    virtual bool deleteUserPreset (int index) = 0;
    virtual bool deleteUserPresetForGood (int index) = 0;
    virtual bool setUserPresetMeta (int index, const PresetMeta& meta) = 0;
};
} // namespace tarvo
