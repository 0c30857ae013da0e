/*
 * Each list is one settings value of newline-joined keys. Readers split it afresh on every call,
 * and writers read, change and store it inside a single settings::withSettings callback, so the
 * read and the write act on the same settings object.
 */
#include "presets/PresetLists.h"

#include "base/SettingsStore.h"

namespace tarvo
{
namespace
{
constexpr const char* hiddenKey = "hiddenPresets";
constexpr const char* showHiddenKey = "showHiddenPresets";
constexpr const char* recentKey = "recentPresets";
constexpr int maxRecentPresets = 10;

// Drops only entries that are empty after trimming; the entries kept are not trimmed.
juce::StringArray withoutBlankLines (juce::StringArray lines)
{
    lines.strings.removeIf ([] (const juce::String& line) { return line.trim().isEmpty(); });
    return lines;
}

juce::StringArray linesOf (juce::PropertiesFile& settings, const char* key)
{
    return juce::StringArray::fromLines (settings.getValue (key));
}
} // namespace

juce::StringArray hiddenPresets()
{
    return juce::StringArray::fromLines (settings::getValue (hiddenKey));
}

void setPresetHidden (const juce::String& key, bool hidden)
{
    settings::withSettings ([&] (juce::PropertiesFile& settings)
    {
        auto keys = withoutBlankLines (linesOf (settings, hiddenKey));
        if (hidden)
            keys.addIfNotAlreadyThere (key);
        else
            keys.removeString (key);
        settings.setValue (hiddenKey, keys.joinIntoString ("\n"));
    });
}

bool showHiddenPresets()
{
    return settings::getBoolValue (showHiddenKey, false);
}

void setShowHiddenPresets (bool show)
{
    settings::setValue (showHiddenKey, show);
    settings::saveIfNeeded();
}

juce::StringArray recentPresets()
{
    return withoutBlankLines (juce::StringArray::fromLines (settings::getValue (recentKey)));
}

void addRecentPreset (bool isUserPreset, const juce::String& name)
{
    // The prefix keeps a user preset and a factory preset of the same name apart, so "U:Bass" and
    // "F:Bass" are separate entries.
    const auto key = (isUserPreset ? "U:" : "F:") + name;
    settings::withSettings ([&] (juce::PropertiesFile& settings)
    {
        auto keys = withoutBlankLines (linesOf (settings, recentKey));
        // removeString removes every copy before the insert, so the key ends up exactly once, at
        // the front.
        keys.removeString (key);
        keys.insert (0, key);
        // removeRange clamps to the array's end: with 11 keys only the eleventh goes, and with 4
        // keys nothing does.
        keys.removeRange (maxRecentPresets, keys.size());
        settings.setValue (recentKey, keys.joinIntoString ("\n"));
    });
}
void renameRecentUserPreset (const juce::String& oldName, const juce::String& newName)
{
    const auto oldKey = "U:" + oldName, newKey = "U:" + newName;
    settings::withSettings ([&] (juce::PropertiesFile& settings)
    {
        auto keys = withoutBlankLines (linesOf (settings, recentKey));
        // With no entry to rename, the stored value is left exactly as it was, blank lines
        // included.
        if (! keys.contains (oldKey))
            return;
        juce::StringArray renamed;
        for (const auto& key : keys)
            renamed.addIfNotAlreadyThere (key == oldKey ? newKey : key);
        settings.setValue (recentKey, renamed.joinIntoString ("\n"));
    });
}
} // namespace tarvo
