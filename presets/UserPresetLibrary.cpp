/*
 * Names, finds and sorts user preset files. The display name is the file name without its
 * extension, and the order is natural and case-blind on that name. userPresetFileFor turns a typed
 * name back into a file directly inside the folder.
 */
#include "presets/UserPresetLibrary.h"

#include "presets/PresetDocument.h"
#include "presets/PresetsFolder.h"

#include <algorithm>

namespace tarvo
{
juce::Array<juce::File> scanUserPresetFiles()
{
    const auto folder = presetsFolder();
    if (folder == juce::File())
        return {};

    auto files = folder.findChildFiles (juce::File::findFiles, false, juce::String ("*") + presetFileExtension);
    // stable_sort keeps findChildFiles' order for names that compare equal, such as "Bass" and
    // "bass".
    std::stable_sort (files.begin(), files.end(), presetFileLess);
    return files;
}

bool presetFileLess (const juce::File& a, const juce::File& b)
{
    return presetDisplayName (a).compareNatural (presetDisplayName (b), false) < 0;
}

juce::String presetDisplayName (const juce::File& file)
{
    return file.getFileNameWithoutExtension();
}

juce::String withoutControlCharacters (const juce::String& text)
{
    juce::String result;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        // C0 is below 0x20, DEL is 0x7f, and C1 runs from 0x80 to 0x9f.
        const bool control = c < 0x20 || (c >= 0x7f && c < 0xa0);
        // Control characters are replaced rather than dropped, so "A\nB" becomes "A B".
        result += control ? (juce::juce_wchar) ' ' : c;
    }
    return result;
}

juce::File userPresetFileFor (const juce::File& folder, const juce::String& name)
{
    const auto legal = juce::File::createLegalFileName (withoutControlCharacters (name).trim());
    // "." and ".." survive createLegalFileName; a name of dots alone names no preset.
    if (folder == juce::File() || legal.isEmpty() || legal.containsOnly ("."))
        return {};

    const auto file = folder.getChildFile (legal + presetFileExtension);
    // The parent check refuses any file that getChildFile resolved to somewhere other than the
    // folder itself.
    return file.getParentDirectory() == folder ? file : juce::File();
}
juce::String presetNotLoadedMessage (const juce::File& file)
{
    return "The preset \"" + presetDisplayName (file) + "\" could not be loaded: its file is unreadable or not a "
           "TARVO-20 preset. The current settings are kept.\n" + file.getFullPathName();
}
} // namespace tarvo
