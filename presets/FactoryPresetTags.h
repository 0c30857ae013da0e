#pragma once

#include "presets/FactoryPreset.h"

namespace tarvo
{
// Lower-case search tags of a factory preset, derived from its category, name and entries.
juce::StringArray deriveFactoryTags (const char* category, const juce::String& name,
                                     const std::vector<ParamValue>& entries);

// The browser's one-line summary: category, era, attack class, ratio class, then the parallel,
// dual-unit and split-stereo marks, joined with " · ".
juce::String summarizeFactoryPreset (const char* category, const std::vector<ParamValue>& entries);

// Every distinct tag of the factory table, sorted case-insensitively.
juce::StringArray allFactoryTags();
} // namespace tarvo
