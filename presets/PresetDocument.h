#pragma once

#include <JuceHeader.h>

#include <memory>

// Preset files come from anywhere (downloads, other machines, the user's own edits), so they are
// read as untrusted text.
namespace tarvo
{
// A preset file is a few kilobytes; anything above this is refused unread.
constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

// The file's XML element, or nullptr when it is missing, a folder, larger than
// maxPresetFileBytes, is not text that JUCE's parser takes safely (see presets/OutsideText.h: no
// DOCTYPE, so no DTD or external entity is ever resolved) or is not well-formed XML. The text is
// parsed from memory, never with the file as the parser's source.
std::unique_ptr<juce::XmlElement> parsePresetFileXml (const juce::File& file);

// True when the element is a preset document's root, "TARVO20PRESET" in any letter case.
bool hasPresetRoot (const juce::XmlElement& element);

constexpr const char* presetRootTag = "TARVO20PRESET";
constexpr const char* presetFileExtension = ".tarvo20";
} // namespace tarvo
