#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// What a user preset says about itself beside its values: kept as the root attributes
// "presetCategory", "presetTags" (joined with ",") and "presetDescription" of its file. The
// loaders ignore them.
struct PresetMeta
{
    juce::String category { "User" };
    juce::StringArray tags; // lower case, no duplicates
    juce::String description;
};

// The metadata of a preset file; the defaults when the file is missing, unreadable or not XML.
// The root element's name plays no part.
PresetMeta readPresetMeta (const juce::File& file);

// The metadata held by an already parsed document's root element.
PresetMeta presetMetaOf (const juce::XmlElement& root);

// Sets the three attributes on the file's root element (existing ones keep their places) and
// writes the document back through a temporary file, so a failed write leaves the old file. False
// when the file is not readable XML or cannot be written.
bool writePresetMeta (const juce::File& file, const PresetMeta& meta);

// Splits typed tags at "," and ";": trimmed, lower case, empty pieces and repeats dropped, first
// occurrences in their order.
juce::StringArray parseTags (const juce::String& text);
} // namespace tarvo
