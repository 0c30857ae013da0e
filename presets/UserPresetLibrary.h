#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Every ".tarvo20" file lying directly in the presets folder (sub-folders are not searched),
// sorted with presetFileLess.
juce::Array<juce::File> scanUserPresetFiles();

// True when a's name without extension comes before b's in natural order, ignoring case
// ("Vox 2" before "Vox 10", "apple" before "Banana").
bool presetFileLess (const juce::File& a, const juce::File& b);

// A preset's display name: the file name without its extension.
juce::String presetDisplayName (const juce::File& file);

// The text with every control character (line feed, tab, C0, DEL, C1) turned into a space: the
// favourites, recent and hidden lists keep one name per line.
juce::String withoutControlCharacters (const juce::String& text);

// The file that a preset called `name` is saved under in `folder`: the name trimmed and made a
// legal file name without control characters, plus ".tarvo20". An empty File when nothing legal is left or the result would
// not lie directly inside the folder, so a name never reaches another folder.
juce::File userPresetFileFor (const juce::File& folder, const juce::String& name);

// The notice shown when a user preset could not be loaded: it names the file and its folder.
juce::String presetNotLoadedMessage (const juce::File& file);
} // namespace tarvo
