#pragma once

#include "ui/PresetMetaPlate.h"

#include <JuceHeader.h>

namespace tarvo
{
class PresetManager;
}

// What the toolbar's Save As does with the values of the "Save preset" plate. Message thread only.
namespace tarvo::editor
{
// Saves the live settings as the user preset values.name, with the plate's category, tags and
// description in its file, and answers the plate: reply (true) once it is saved. A name that
// belongs to another user preset is only replaced after the user agrees (an OK / CANCEL notice in
// front of the plate, over the editor's overlay layer that holds alertParent); CANCEL answers false,
// so the plate stays open for another name. A failed save shows a notice there and answers false
// once it is dismissed.
void savePresetAs (PresetManager& presets, juce::Component& alertParent,
                   const ui::PresetMetaPlate::Values& values, ui::PresetMetaPlate::Reply reply);

// The alerts' texts.
juce::String replacePresetQuestion (const juce::String& name);
juce::String presetSaveFailedNotice (const juce::String& name, const juce::File& folder);
} // namespace tarvo::editor
