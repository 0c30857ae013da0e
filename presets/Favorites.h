#pragma once

#include <JuceHeader.h>

// The preset browser's favourites: "favorites.txt" in the presets folder, one display name per
// line in the order the stars were set. A factory and a user preset of the same name share a star.
// Both plug-in formats share the file. Message thread.
namespace tarvo
{
juce::File favoritesFile();

// The names in the file; empty when it is missing or unreadable. Blank lines are dropped, the rest
// kept as they are (repeats included).
juce::StringArray loadFavorites();

// Replaces the file's whole content (through a temporary file) with the names, CR LF between
// them and none after the last; creates the presets folder when needed. Failures are ignored.
void saveFavorites (const juce::StringArray& names);

// A preset got a new name: its star moves to the new name (keeping its place). When keepOldStar is
// set (another preset still shows under the old name and shares the star) the old name keeps its
// star and the new one is added. Nothing happens when the old name has no star.
void moveFavorite (const juce::String& oldName, const juce::String& newName, bool keepOldStar);
} // namespace tarvo
