// The browser's lists: the twelve categories, the entries of each and the search.
#include "ui/PresetBrowserLibrary.h"

#include "presets/FactoryPreset.h"
#include "presets/PresetLists.h"
#include "presets/PresetMetaCache.h"
#include "presets/UserPresetLibrary.h"

namespace tarvo::ui
{
namespace
{
// Names of the three categories that do not come from the factory table. entriesIn and visibleIn
// compare against them with exact string equality.
const juce::String favoritesCategory ("Favorites"), recentCategory ("Recent"), userCategory ("User");

// Has no bounds check of its own; callers compare the index with the factory count first.
const FactoryPreset& factoryAt (int index) { return factoryPresets()[(size_t) index]; }

// Words of the search text split at blanks; empty and blank words dropped.
juce::StringArray searchWords (const juce::String& text)
{
    // fromTokens with a single blank as separator yields empty tokens where blanks repeat, and
    // removeIf drops them. Example: "warm  vocal " gives "warm" and "vocal".
    auto words = juce::StringArray::fromTokens (text, " ", "");
    words.strings.removeIf ([] (const juce::String& w) { return w.trim().isEmpty(); });
    return words;
}

// Tags match by prefix, ignoring case, so "vin" matches "vintage" but "tage" does not. Names and
// descriptions match anywhere in the text.
bool anyTagStartsWith (const juce::StringArray& tags, const juce::String& text)
{
    for (const auto& tag : tags)
        if (tag.startsWithIgnoreCase (text))
            return true;
    return false;
}

bool mentions (const juce::String& name, const juce::String& description, const juce::StringArray& tags,
               const juce::String& text)
{
    return name.containsIgnoreCase (text) || description.containsIgnoreCase (text) || anyTagStartsWith (tags, text);
}
} // namespace

// This order is both the category column's order and the order in which the search collects
// results, so an earlier category claims a preset listed twice.
juce::StringArray browserCategories()
{
    return { "Favorites", "Recent", "Drums", "Vocal", "Guitar / Bass", "Keys / Synth",
             "Mix Bus", "Hard", "Subtle", "Stereo", "Dual", "User" };
}

// The comparisons are case-sensitive, so "vocals" comes back unchanged.
juce::String canonicalCategory (const juce::String& category)
{
    if (category == "Vocals")
        return "Vocal";
    if (category == "Keys" || category == "Leads")
        return "Keys / Synth";
    if (category == "Guitar")
        return "Guitar / Bass";
    return category;
}

// Factory indexes read the factory table and user indexes read the gathered names. Anything else
// gives an empty string.
juce::String PresetBrowser::Library::nameOf (int index) const
{
    if (index >= 0 && index < numFactory)
        return factoryAt (index).name;
    return isUser (index) ? userNames[index - numFactory] : juce::String();
}

juce::String PresetBrowser::Library::descriptionOf (int index) const
{
    if (index >= 0 && index < numFactory)
        return factoryAt (index).description;
    return isUser (index) ? userMeta[(size_t) (index - numFactory)].description : juce::String();
}

juce::StringArray PresetBrowser::Library::tagsOf (int index) const
{
    if (index >= 0 && index < numFactory)
        return factoryAt (index).tags;
    return isUser (index) ? userMeta[(size_t) (index - numFactory)].tags : juce::StringArray();
}

// This is false whenever the show-hidden switch is on. User indexes fail the first test, so a user
// preset is never hidden.
bool PresetBrowser::Library::isHiddenFactory (int index) const
{
    return index < numFactory && ! showHidden && hidden.contains (factoryAt (index).name);
}

// Takes one snapshot per event. Each user file costs a display name, a cached metadata lookup and
// a readability check, so callers build it once and pass it down. The per-file arrays are filled
// in step with userFiles, and isUnreadable and the metadata lookups index them by the same
// position.
PresetBrowser::Library PresetBrowser::library() const
{
    Library lib;
    lib.numFactory = numFactoryPresets();
    lib.userFiles = presetLibrary.getUserPresets();
    lib.userMeta.reserve ((size_t) lib.userFiles.size());
    for (const auto& file : lib.userFiles)
    {
        lib.userNames.add (presetDisplayName (file));
        lib.userMeta.push_back (cachedPresetMeta (file));
        lib.userReadable.push_back (isReadablePresetFile (file));
    }
    lib.hidden = hiddenPresets();
    lib.recent = recentPresets();
    lib.showHidden = showHiddenPresets();
    return lib;
}

std::vector<PresetBrowser::Entry> PresetBrowser::entriesIn (const Library& lib, const juce::String& category) const
{
    std::vector<Entry> result;
    const auto add = [&] (int i) { result.push_back ({ lib.nameOf (i), i }); };

    // Each recent key has a two-character prefix: "U:" selects user presets, any other prefix
    // selects factory ones, and the rest is the name. Each key adds at most the first matching
    // preset of that kind, and a hidden factory preset is left out. Key order is kept. Example:
    // "U:Pad" picks the first user file named "Pad".
    if (category == recentCategory)
    {
        for (const auto& key : lib.recent)
        {
            const bool userKey = key.startsWith ("U:");
            const auto wanted = key.substring (2);
            for (int i = 0; i < lib.size(); ++i)
                if ((i >= lib.numFactory) == userKey && lib.nameOf (i) == wanted && ! lib.isHiddenFactory (i))
                {
                    add (i);
                    break;
                }
        }
        return result;
    }

    // A preset is listed in three cases. It can be a favourite, which applies only to the
    // Favorites category. Its primary category can match. For a user preset, its canonical
    // metadata category can match any category except User. So a user preset filed as "Vocals"
    // appears under both User and Vocal. Favourites match by name, so a user preset that shares a
    // starred factory name is listed too.
    for (int i = 0; i < lib.size(); ++i)
    {
        if (lib.isHiddenFactory (i))
            continue;
        const bool user = lib.isUser (i);
        const auto primary = user ? userCategory : canonicalCategory (factoryAt (i).category);
        const bool listed = (category == favoritesCategory && favorites.contains (lib.nameOf (i)))
                         || primary == category
                         || (user && category != userCategory
                             && canonicalCategory (lib.userMeta[(size_t) (i - lib.numFactory)].category) == category);
        if (listed)
            add (i);
    }
    return result;
}

juce::String PresetBrowser::searchText() const { return searchBox.getText().trim(); }

// With an empty search, the selected category's list is returned. Otherwise an entry matches if
// the whole trimmed text appears in it, or if every word matches on its own. Example: "dark vocal"
// matches a preset named "Vocal Room" described as "dark plate".
std::vector<PresetBrowser::Entry> PresetBrowser::visibleIn (const Library& lib) const
{
    const auto text = searchText();
    if (text.isEmpty())
        return entriesIn (lib, selectedCategory);

    const auto words = searchWords (text);
    const auto matches = [&] (const Entry& e)
    {
        const auto description = lib.descriptionOf (e.index);
        const auto tags = lib.tagsOf (e.index);
        if (mentions (e.name, description, tags, text))
            return true;
        if (words.isEmpty())
            return false;
        for (const auto& word : words)
            if (! mentions (e.name, description, tags, word))
                return false;
        return true;
    };

    // A preset listed in two categories (a user preset filed under "Drums", a recent factory
    // preset) is found once, where it is met first.
    std::vector<Entry> result;
    // Favorites is not searched as a category. The taken flags, sized to the whole library, keep
    // each index once.
    std::vector<bool> taken ((size_t) lib.size(), false);
    for (const auto& category : browserCategories())
        if (category != favoritesCategory)
            for (const auto& entry : entriesIn (lib, category))
                if (! taken[(size_t) entry.index] && matches (entry))
                {
                    taken[(size_t) entry.index] = true;
                    result.push_back (entry);
                }
    return result;
}

std::vector<PresetBrowser::Entry> PresetBrowser::entriesFor (const juce::String& category) const
{
    return entriesIn (library(), category);
}

std::vector<PresetBrowser::Entry> PresetBrowser::visibleEntries() const { return visibleIn (library()); }

// Uses the same bounds test as userPresetName. Unlike Library, it fetches the user file list again
// on each call.
std::optional<PresetMeta> PresetBrowser::userMetaFor (int index) const
{
    const auto files = presetLibrary.getUserPresets();
    const auto position = index - numFactoryPresets();
    if (position < 0 || position >= files.size())
        return std::nullopt;
    return cachedPresetMeta (files[position]);
}

juce::String PresetBrowser::descriptionFor (int index) const
{
    if (index >= 0 && index < numFactoryPresets())
        return factoryAt (index).description;
    const auto meta = userMetaFor (index);
    return meta ? meta->description : juce::String();
}

juce::StringArray PresetBrowser::tagsFor (int index) const
{
    if (index >= 0 && index < numFactoryPresets())
        return factoryAt (index).tags;
    const auto meta = userMetaFor (index);
    return meta ? meta->tags : juce::StringArray();
}
} // namespace tarvo::ui
