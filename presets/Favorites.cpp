/*
 * Keeps the browser's starred preset names in a text file in the presets folder: loadFavorites
 * reads it, saveFavorites rewrites it, and moveFavorite loads, edits and saves it in one go.
 */
#include "presets/Favorites.h"

#include "presets/PresetsFolder.h"

namespace tarvo
{
juce::File favoritesFile()
{
    const auto folder = presetsFolder();
    // With no presets folder the result is the empty File, which loadFavorites finds missing and
    // saveFavorites refuses.
    return folder == juce::File() ? juce::File() : folder.getChildFile ("favorites.txt");
}

juce::StringArray loadFavorites()
{
    const auto file = favoritesFile();
    if (! file.existsAsFile())
        return {};

    // Lines end at LF; a CR before it belongs to the line end.
    juce::StringArray names;
    for (auto line : juce::StringArray::fromTokens (file.loadFileAsString(), "\n", ""))
    {
        if (line.endsWithChar ('\r'))
            line = line.dropLastCharacters (1);
        if (line.trim().isNotEmpty())
            names.add (line);
    }
    return names;
}

void saveFavorites (const juce::StringArray& names)
{
    const auto file = favoritesFile();
    if (file == juce::File() || ! file.getParentDirectory().createDirectory())
        return;
    // The false flags write plain text with no byte-order mark; the last argument turns each
    // joined LF into CR LF.
    file.replaceWithText (names.joinIntoString ("\n"), false, false, "\r\n");
}
void moveFavorite (const juce::String& oldName, const juce::String& newName, bool keepOldStar)
{
    auto names = loadFavorites();
    const auto position = names.indexOf (oldName);
    if (position < 0)
        return;
    // The added new name goes to the end, not the old name's place; removeString drops every copy
    // of the old name, and the rename loop changes every copy in place.
    if (keepOldStar)
        names.addIfNotAlreadyThere (newName);
    else if (names.contains (newName))
        names.removeString (oldName); // the new name is starred already
    else
        for (auto& name : names)
            if (name == oldName)
                name = newName;
    saveFavorites (names);
}
} // namespace tarvo
