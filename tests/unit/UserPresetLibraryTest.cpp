/*
 * Checks the user preset library on real files and settings: scanning and ordering preset files,
 * turning typed names into file names, tag parsing, and reading and writing metadata through its
 * cache. It also covers the hidden and recent lists kept in settings, and the favorites file.
 * Tests that touch the presets folder first create a ScopedHome for their own run. writePreset
 * puts files into presetsFolder() and displayNames turns scan results into comparable names.
 */
#include "presets/Favorites.h"
#include "presets/PresetLists.h"
#include "presets/PresetMeta.h"
#include "presets/PresetMetaCache.h"
#include "presets/PresetsFolder.h"
#include "presets/UserPresetLibrary.h"
#include "base/SettingsStore.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{
// The parent folder is created first so that nested paths such as "Sub/Deep.tarvo20" can be
// written. The default text is a minimal preset element.
juce::File writePreset (const juce::String& relativePath, const juce::String& text = "<TARVO20PRESET input=\"30\"/>")
{
    const auto file = presetsFolder().getChildFile (relativePath);
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

juce::StringArray displayNames (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& f : files)
        names.add (presetDisplayName (f));
    return names;
}
} // namespace

// Only files lying directly in the folder with the .tarvo20 extension are listed, so "Notes.txt",
// "Sub/Deep" and the folder named "Folder.tarvo20" are left out. The listed names come in numeric
// order, ignoring case: 1, 2, 10.
TEST (UserPresetLibrary, ScanListsDirectPresetFilesInNaturalOrder)
{
    ScopedHome home ("library-scan");
    EXPECT_TRUE (scanUserPresetFiles().isEmpty()) << "no folder yet";

    for (const auto* name : { "Vox 10.tarvo20", "vox 2.tarvo20", "Vox 1.tarvo20", "Notes.txt", "Sub/Deep.tarvo20" })
        writePreset (name);
    presetsFolder().getChildFile ("Folder.tarvo20").createDirectory();

    EXPECT_EQ (displayNames (scanUserPresetFiles()), juce::StringArray ({ "Vox 1", "vox 2", "Vox 10" }));
}

TEST (UserPresetLibrary, OrderIsNaturalAndIgnoresCase)
{
    const struct
    {
        const char* a;
        const char* b;
    } before[] = { { "Preset 2", "Preset 10" }, { "apple", "Banana" }, { "Vox 1", "vox 2" }, { "A", "a b" },
                   { "Bass.old", "Bass" } /* "Bass.old.tarvo20" is named "Bass.old" */ };
    for (const auto& c : before)
    {
        const auto a = juce::File ("/p/" + juce::String (c.a) + ".tarvo20");
        const auto b = juce::File ("/p/" + juce::String (c.b) + ".tarvo20");
        // The display name keeps ".old", and "Bass" sorts before "Bass.old". So a comes first in
        // every row except that one.
        EXPECT_EQ (presetFileLess (a, b), juce::String (c.a) != "Bass.old") << c.a << " / " << c.b;
        // No pair may be less in both directions.
        EXPECT_FALSE (presetFileLess (b, a) && presetFileLess (a, b));
    }
    // Names that differ only in case are not less in either direction.
    EXPECT_FALSE (presetFileLess (juce::File ("/p/Same.tarvo20"), juce::File ("/p/same.tarvo20")));
}

TEST (UserPresetLibrary, PresetFileNamesStayInTheFolder)
{
    const juce::File folder ("/presets");
    const struct
    {
        const char* name;
        const char* file; // empty: no file
    } cases[] = {
        { "My:Preset?", "/presets/MyPreset.tarvo20" }, { "  Lead  ", "/presets/Lead.tarvo20" },
        { "../x", "/presets/..x.tarvo20" },              { "a/../../b", "/presets/a....b.tarvo20" },
        { "..", "" }, { " . ", "" }, { "", "" }, { "///", "" },
    };
    // Characters such as ':', '?' and '/' are removed and surrounding spaces trimmed. So "../x"
    // becomes "..x" and stays inside the folder. A name that ends up empty, or only dots and
    // spaces, gives no file.
    for (const auto& c : cases)
        EXPECT_EQ (userPresetFileFor (folder, c.name).getFullPathName(), c.file) << c.name;
    // A default folder also gives a default File.
    EXPECT_EQ (userPresetFileFor (juce::File(), "Lead"), juce::File());
}

TEST (UserPresetLibrary, TagsAreSplitTrimmedLowerCasedAndUnique)
{
    // Splitting is on ';' and ','. Each tag is trimmed and lower-cased, blanks are dropped, and a
    // repeat keeps its first place.
    EXPECT_EQ (parseTags (" Vocal; LEAD ,,vocal, Bright "), juce::StringArray ({ "vocal", "lead", "bright" }));
    EXPECT_TRUE (parseTags (" ;, ").isEmpty());
}

// The cache never hands out stale metadata: a write of our own that keeps the size (at once, within
// the clock's resolution), a rewrite by someone else, a file that goes and comes back.
TEST (UserPresetLibrary, CachedMetadataFollowsTheFile)
{
    ScopedHome home ("library-meta-cache");
    const auto file = writePreset ("Kit.tarvo20", "<TARVO20PRESET presetCategory=\"Hard\"/>");
    EXPECT_EQ (cachedPresetMeta (file).category, "Hard");

    // "Dual" has the same length as "Hard" and is written at once, so neither size nor timestamp
    // need differ, yet the new category must be read.
    ASSERT_TRUE (writePresetMeta (file, { "Dual", {}, {} })); // the same length as "Hard"
    EXPECT_EQ (cachedPresetMeta (file).category, "Dual");

    file.replaceWithText ("<TARVO20PRESET presetCategory=\"Drums\"/>");
    EXPECT_EQ (cachedPresetMeta (file).category, "Drums");

    ASSERT_TRUE (file.deleteFile());
    // Once the file is gone, the default category "User" comes back.
    EXPECT_EQ (cachedPresetMeta (file).category, "User");

    writePreset ("Kit.tarvo20", "<TARVO20PRESET presetCategory=\"Stereo\"/>");
    keepPresetMetaOnlyFor ({});
    EXPECT_EQ (cachedPresetMeta (file).category, "Stereo");
}

TEST (UserPresetLibrary, MetadataRoundTripAndDefaults)
{
    ScopedHome home ("library-meta");
    const auto file = writePreset ("Kit.tarvo20", "<?xml version=\"1.0\"?>\n<TARVO20PRESET input=\"30\" presetTags=\"old\"/>");

    // The existing presetTags attribute is rewritten in its own place, the description is stored
    // trimmed, and the file is saved with CRLF line endings.
    ASSERT_TRUE (writePresetMeta (file, { "Drums", { "drums", "room" }, "  Big kit  " }));
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getAttributeName (0), "input");
    EXPECT_EQ (xml->getAttributeName (1), "presetTags") << "an existing attribute keeps its place";
    EXPECT_EQ (xml->getStringAttribute ("presetTags"), "drums,room");
    EXPECT_EQ (xml->getStringAttribute ("presetDescription"), "Big kit");
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n"));

    const auto meta = readPresetMeta (file);
    EXPECT_EQ (meta.category, "Drums");
    EXPECT_EQ (meta.tags, juce::StringArray ({ "drums", "room" }));
    EXPECT_EQ (meta.description, "Big kit");

    // An empty category attribute stays empty, while a missing one reads as "User".
    EXPECT_EQ (readPresetMeta (writePreset ("Empty.tarvo20", "<X presetCategory=\"\"/>")).category, "");
    EXPECT_EQ (readPresetMeta (writePreset ("None.tarvo20", "<X/>")).category, "User");
    const auto broken = writePreset ("Broken.tarvo20", "not xml");
    // Text that is not XML reads as "User" and refuses a metadata write, leaving the file as it
    // was. A write to a file that does not exist fails too.
    EXPECT_EQ (readPresetMeta (broken).category, "User");
    EXPECT_FALSE (writePresetMeta (broken, {}));
    EXPECT_EQ (broken.loadFileAsString(), "not xml");
    EXPECT_FALSE (writePresetMeta (presetsFolder().getChildFile ("Absent.tarvo20"), {}));
}

TEST (UserPresetLibrary, HiddenList)
{
    // hiddenPresets returns the stored lines as they are, blanks included.
    settings::setValue ("hiddenPresets", "\n  \nBass Grip\nVox Glue");
    EXPECT_EQ (hiddenPresets(), juce::StringArray ({ "", "  ", "Bass Grip", "Vox Glue" }));

    // Any change rewrites the list without its blank entries, even when the named preset was not
    // in it.
    setPresetHidden ("Absent", false);
    EXPECT_EQ (settings::getValue ("hiddenPresets"), "Bass Grip\nVox Glue") << "blank entries are dropped on the way";

    // Hiding a name twice stores it once, and a new name goes to the end.
    setPresetHidden ("Room", true);
    setPresetHidden ("Room", true);
    setPresetHidden ("Bass Grip", false);
    EXPECT_EQ (hiddenPresets(), juce::StringArray ({ "Vox Glue", "Room" }));

    setShowHiddenPresets (true);
    EXPECT_TRUE (showHiddenPresets());
    setShowHiddenPresets (false);
    EXPECT_FALSE (showHiddenPresets());
}

TEST (UserPresetLibrary, RecentListKeepsTenKeysMostRecentFirst)
{
    settings::removeValue ("recentPresets");
    // The flag picks the prefix: true gives "U:", false gives "F:". Adding an existing key again
    // moves it to the front rather than adding a duplicate.
    addRecentPreset (false, "Same");
    addRecentPreset (true, "Same");
    addRecentPreset (false, "Same");
    EXPECT_EQ (recentPresets(), juce::StringArray ({ "F:Same", "U:Same" }));

    // Eleven more keys overflow the limit of ten, so the oldest drop out: "P1" and both "Same"
    // entries. The list reads P11 down to P2.
    for (int i = 1; i <= 11; ++i)
        addRecentPreset (true, "P" + juce::String (i));
    const auto recent = recentPresets();
    ASSERT_EQ (recent.size(), 10);
    EXPECT_EQ (recent[0], "U:P11");
    EXPECT_EQ (recent[9], "U:P2");
    EXPECT_EQ (settings::getValue ("recentPresets"), recent.joinIntoString ("\n"));
}

TEST (UserPresetLibrary, FavoritesFileRoundTrip)
{
    ScopedHome home ("library-favorites");
    EXPECT_TRUE (loadFavorites().isEmpty());

    // Duplicates are saved and loaded as given, joined with CRLF.
    saveFavorites ({ "Vox 1", "Kick Parallel Smack", "Vox 1" });
    EXPECT_EQ (favoritesFile(), presetsFolder().getChildFile ("favorites.txt"));
    EXPECT_EQ (favoritesFile().loadFileAsString(), "Vox 1\r\nKick Parallel Smack\r\nVox 1");
    EXPECT_EQ (loadFavorites(), juce::StringArray ({ "Vox 1", "Kick Parallel Smack", "Vox 1" }));

    favoritesFile().replaceWithText ("  padded \n\n \r\nLast\r\n");
    // Lines that are blank after trimming are dropped, but the other lines keep their own spaces.
    EXPECT_EQ (loadFavorites(), juce::StringArray ({ "  padded ", "Last" }));

    // An empty list leaves a zero-length file rather than removing it.
    saveFavorites ({});
    EXPECT_EQ (favoritesFile().getSize(), 0);
}
} // namespace tarvo::test
