/*
 * Tests of the user preset store reached through processor.presets(): saving, loading, listing,
 * renaming, deleting to the desktop trash, metadata, and the recent and favourite lists kept by
 * name. Factory and user presets share one combined index: factory presets take 0 to factoryCount
 * - 1, and user files follow in the folder's sorted order, with -1 for a preset that is in no
 * list. Each test drives the store through the PresetFixture helpers, then checks the current
 * preset, the files on disk, the browser messages counted by takeMessages() and the log lines.
 */
#include "presets/FactoryPreset.h"
#include "presets/Favorites.h"
#include "presets/PresetLists.h"
#include "presets/PresetMeta.h"
#include "tests/support/PresetFixture.h"

namespace tarvo::test
{
namespace
{
// The first user preset's combined index; for example, the second user file in sorted order sits
// at factoryCount + 1.
const int factoryCount = tarvo::numFactoryPresets();

// Names come back in document order, so comparing this array to another checks the order as well
// as the set.
juce::StringArray attributeNames (const juce::XmlElement& xml)
{
    juce::StringArray names;
    for (int i = 0; i < xml.getNumAttributes(); ++i)
        names.add (xml.getAttributeName (i));
    return names;
}
} // namespace

class UserPresets : public PresetFixture {};

// The padded name with ':' and '?' is expected as "MyPreset", so surrounding spaces are trimmed
// and those characters are dropped before the file is named.
TEST_F (UserPresets, SaveWritesEveryPresetParameterInHostOrderAndMakesTheFileCurrent)
{
    set ("input", 33.3f);
    set ("os", 2.0f);
    ASSERT_TRUE (processor.presets().saveUserPreset ("  My:Preset?  "));

    const auto file = presetFile ("MyPreset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "MyPreset");
    // As the only user file it takes the first user index.
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount);
    EXPECT_EQ (processor.presets().getUserPresets(), juce::Array<juce::File> { file });
    // One successful save yields exactly one message.
    EXPECT_EQ (takeMessages(), 1);

    const auto text = file.loadFileAsString();
    // The exact header, including its CRLF pair and root tag, is compared byte for byte.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<TARVO20PRESET "));
    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);

    // The expected attribute list follows the host's parameter order minus the ids excluded from
    // presets.
    juce::StringArray expected;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (! isExcludedFromPresets (ranged->getParameterID()))
                expected.add (ranged->getParameterID());
    // Pinning the count makes a newly added parameter fail here until the expected layout is
    // checked again.
    EXPECT_EQ (expected.size(), 58);
    EXPECT_EQ (attributeNames (*xml), expected);
    EXPECT_FLOAT_EQ (static_cast<float> (xml->getDoubleAttribute ("input")), 33.3f);
}

TEST_F (UserPresets, NamesNeverLeaveThePresetsFolder)
{
    // Each of these names is left with nothing usable, so each save must fail and leave the folder
    // absent or empty.
    for (const auto* name : { "", "   ", ".", "..", "/", "\\", "?:*" })
    {
        EXPECT_FALSE (processor.presets().saveUserPreset (name)) << name;
        // The folder may not exist yet, which counts as empty.
        EXPECT_FALSE (folder().exists() && folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories) > 0) << name;
    }

    // Each pair gives a requested name and its expected file: separators are removed but dots stay
    // ("../../evil" becomes "....evil"), and the line break and tab turn into spaces.
    const struct
    {
        const char* name;
        const char* fileName;
    } escapes[] = { { "../../evil", "....evil.tarvo20" }, { "a/b\\c", "abc.tarvo20" }, { "/etc/passwd", "etcpasswd.tarvo20" },
                    // line-based lists (favourites, recent, hidden) must never see a line break in a name
                    { "Line\nBreak\tTab\r\x7f", "Line Break Tab.tarvo20" } };
    for (const auto& c : escapes)
    {
        ASSERT_TRUE (processor.presets().saveUserPreset (c.name)) << c.name;
        EXPECT_TRUE (folder().getChildFile (c.fileName).existsAsFile()) << c.name;
    }

    // The recursive search covers the whole test home, so 4 files (one per escape case) all inside
    // the folder means no name reached another directory.
    const auto everywhere = home.home().findChildFiles (juce::File::findFiles, true, "*.tarvo20");
    EXPECT_EQ (everywhere.size(), 4);
    for (const auto& f : everywhere)
        EXPECT_EQ (f.getParentDirectory(), folder()) << f.getFullPathName();
}

TEST_F (UserPresets, SavedPresetLoadsBackAndEntersTheRecentList)
{
    set ("input", 40.0f);
    set ("attack", 100.0f);
    set ("ratio4", 1.0f);
    ASSERT_TRUE (processor.presets().saveUserPreset ("Vox"));
    // Loading the default first makes the later check prove that the user load changed something,
    // since input starts from 28 here.
    processor.presets().loadDefaultPreset();
    ASSERT_EQ (plain ("input"), 28.0f);

    // With only "Vox" saved, factoryCount is its index.
    processor.presets().loadPreset (factoryCount);
    EXPECT_FLOAT_EQ (plain ("input"), 40.0f);
    // A tolerance is used because attack is compared after its stored text is read back.
    EXPECT_NEAR (plain ("attack"), 100.0f, 0.01f);
    EXPECT_EQ (plain ("ratio4"), 1.0f);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Vox");
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount);
    // Recent entries carry "U:" for user presets and "F:" for factory ones, newest first.
    EXPECT_EQ (recentPresets()[0], "U:Vox");
}

TEST_F (UserPresets, SavingOverAPresetDropsItsMetadataUnlessWrittenAgain)
{
    // Category, tags and description, in that order.
    PresetMeta meta { "Drums", { "room", "big" }, "Wide kit" };
    ASSERT_TRUE (processor.presets().saveUserPresetWithMeta ("Kit", meta));
    const auto written = readPresetMeta (presetFile ("Kit"));
    EXPECT_EQ (written.category, "Drums");
    EXPECT_EQ (written.tags, meta.tags);
    EXPECT_EQ (written.description, "Wide kit");

    // A plain save over the same name rewrites the file with category "User" and no tags; the list
    // still holds one file.
    ASSERT_TRUE (processor.presets().saveUserPreset ("Kit"));
    const auto replaced = readPresetMeta (presetFile ("Kit"));
    EXPECT_EQ (replaced.category, "User");
    EXPECT_TRUE (replaced.tags.isEmpty());
    EXPECT_EQ (processor.presets().getUserPresets().size(), 1);
}

TEST_F (UserPresets, MissingValuesLoadAtTheirDefaultsAndExcludedParametersNeverChange)
{
    // After this call the test expects os and tolerance to read 2, which the file's values of 0
    // must not change.
    moveExcludedParameters();
    set ("attack", 100.0f);
    set ("mix", 50.0f);
    // The file names only input, os, tolerance and a category, so attack and mix are absent.
    const auto file = writeFile (presetFile ("Sparse"), presetText ("input=\"30\" os=\"0\" tolerance=\"0\" presetCategory=\"Bass\""));

    ASSERT_TRUE (processor.presets().loadPresetFile (file));
    EXPECT_FLOAT_EQ (plain ("input"), 30.0f);
    // attack was set to 100 and mix to 50 beforehand; 250 and 100 are their defaults.
    EXPECT_FLOAT_EQ (plain ("attack"), 250.0f) << "an absent value goes to its default, not its current value";
    EXPECT_FLOAT_EQ (plain ("mix"), 100.0f);
    EXPECT_EQ (plain ("os"), 2.0f) << "excluded ids in a file are ignored";
    EXPECT_EQ (plain ("tolerance"), 2.0f);

    // Factory presets, the default preset and whole user files leave them alone as well.
    const auto before = allValues();
    // A factory preset, the default and a full user file in turn must all leave the excluded ids
    // untouched.
    processor.presets().loadPreset (0);
    processor.presets().loadDefaultPreset();
    ASSERT_TRUE (processor.presets().saveUserPreset ("Full"));
    // "Full" sorts before "Sparse", so it takes the first user index.
    processor.presets().loadPreset (factoryCount); // "Full" sorts first
    const auto after = allValues();
    // The ten ids compared here are the ones these tests treat as excluded from presets.
    for (const auto* id : { "os", "osRender", "tracking", "scExt", "scListen", "scale", "delta", "tolerance",
                            "unitSerial", "stereoEdit" })
        EXPECT_EQ (after.at (id), before.at (id)) << id;
}

TEST_F (UserPresets, FactoryPresetLoadsOverTheDefaults)
{
    // Setting a value first shows that a factory load resets what it does not list.
    set ("nukeBlend", 40.0f);
    processor.presets().loadPreset (0);
    const auto& preset = factoryPresets()[0];
    // Each expected value goes through convertTo0to1 and back, so range snapping gives the same
    // number the parameter holds.
    for (const auto& entry : preset.values)
        EXPECT_NEAR (plain (entry.id), processor.parameters.getParameter (entry.id)->convertFrom0to1 (
                                            processor.parameters.getParameter (entry.id)->convertTo0to1 (entry.value)),
                     1.0e-3f)
            << entry.id;
    // nukeBlend was 40 before the load; 0 is what the load leaves it at.
    EXPECT_EQ (plain ("nukeBlend"), 0.0f);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, preset.name);
    EXPECT_EQ (processor.presets().getCurrentPreset().index, 0);
    EXPECT_EQ (recentPresets()[0], "F:" + preset.name);

    processor.presets().loadDefaultPreset();
    // The default preset has the name "Default" and index -1, and it leaves the recent list alone.
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Default");
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_EQ (recentPresets()[0], "F:" + preset.name) << "the default preset is no recent entry";
    for (const auto& entry : preset.values)
        EXPECT_NEAR (plain (entry.id), defaultOf (processor, entry.id), 1.0e-3f) << entry.id;

    const auto unchanged = allValues();
    // Both indices are out of range (no user files exist), so both loads must change no value.
    processor.presets().loadPreset (-1);
    processor.presets().loadPreset (factoryCount); // no user presets
    EXPECT_EQ (allValues(), unchanged);
}

TEST_F (UserPresets, LoadingAPresetIsOneUndoStep)
{
    set ("input", 40.0f);
    // Closing the step for the earlier change means the undo below reverts only the preset load.
    processor.beginUndoStep();
    const auto steps = processor.undoManager.getUndoDescriptions().size();

    // Whatever the load changes must land in exactly one new undo step.
    processor.presets().loadPreset (5);
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), steps + 1);

    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plain ("input"), 40.0f);
    EXPECT_EQ (plain ("ratio1"), 1.0f);
}

TEST_F (UserPresets, ImportFromElsewhereAndExportLeaveTheList)
{
    // A file outside the presets folder loads with index -1 and takes its name from the file name.
    const auto outside = writeFile (home.home().getChildFile ("Downloads/Shared Bus.tarvo20"), presetText ("input=\"35\""));
    ASSERT_TRUE (processor.presets().loadPresetFile (outside));
    EXPECT_FLOAT_EQ (plain ("input"), 35.0f);
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Shared Bus");

    // A file inside the presets folder gets its combined index.
    const auto inside = writeFile (presetFile ("Inside"), presetText ("input=\"36\""));
    ASSERT_TRUE (processor.presets().loadPresetFile (inside));
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount);
    takeMessages();

    const auto exported = home.home().getChildFile ("export.tarvo20");
    set ("input", 41.0f);
    // Exporting writes elsewhere, so the list, the current name and the message count all stay the
    // same.
    ASSERT_TRUE (processor.presets().savePresetFile (exported));
    EXPECT_EQ (processor.presets().getUserPresets().size(), 1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Inside");
    EXPECT_EQ (takeMessages(), 0);

    processor.presets().loadDefaultPreset();
    ASSERT_TRUE (processor.presets().loadPresetFile (exported));
    EXPECT_FLOAT_EQ (plain ("input"), 41.0f);
}

TEST_F (UserPresets, ListIsNaturallySortedAndOnlyDirectChildren)
{
    // Names chosen to show a case-insensitive, number-aware order: "apple" before "Banana", and
    // "Preset 2" before "Preset 10".
    for (const auto* name : { "Preset 10", "Preset 2", "Banana", "apple" })
        writeFile (presetFile (name), presetText ("input=\"30\""));
    // A file in a subfolder and a file with another extension must both stay out of the list.
    writeFile (folder().getChildFile ("Archive/Old.tarvo20"), presetText ("input=\"30\""));
    writeFile (folder().getChildFile ("Notes.txt"), "notes");

    processor.presets().rescanUserPresets();
    juce::StringArray names;
    for (const auto& f : processor.presets().getUserPresets())
        names.add (f.getFileNameWithoutExtension());
    EXPECT_EQ (names, juce::StringArray ({ "apple", "Banana", "Preset 2", "Preset 10" }));
    // Four files give user indices factoryCount to factoryCount + 3; one past that, and the last
    // factory index, are no user indices.
    EXPECT_TRUE (processor.presets().isUserPresetIndex (factoryCount + 3));
    EXPECT_FALSE (processor.presets().isUserPresetIndex (factoryCount + 4));
    EXPECT_FALSE (processor.presets().isUserPresetIndex (factoryCount - 1));
}

TEST_F (UserPresets, RenameKeepsTheCurrentPresetAndRefusesTakenNames)
{
    for (const auto* name : { "B", "C", "D" })
        ASSERT_TRUE (processor.presets().saveUserPreset (name));
    // Saved as B, C, D, so factoryCount + 1 is C.
    processor.presets().loadPreset (factoryCount + 1); // C
    takeMessages();

    // A name already taken, the preset's own name, a blank name and a factory index are all
    // refused, with no message sent.
    EXPECT_FALSE (processor.presets().renameUserPreset (factoryCount + 1, "D"));
    EXPECT_FALSE (processor.presets().renameUserPreset (factoryCount + 1, "C")) << "the present name is taken too";
    EXPECT_FALSE (processor.presets().renameUserPreset (factoryCount + 1, "  "));
    EXPECT_FALSE (processor.presets().renameUserPreset (0, "Factory"));
    EXPECT_EQ (takeMessages(), 0);

    // Renaming the current preset to the front of the list.
    ASSERT_TRUE (processor.presets().renameUserPreset (factoryCount + 1, "A"));
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "A");
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount);
    EXPECT_FALSE (presetFile ("C").exists());

    // Renaming another one past the current one: the current preset is found again by name.
    ASSERT_TRUE (processor.presets().renameUserPreset (factoryCount + 1, "0 First")); // B
    EXPECT_EQ (takeMessages(), 1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "A");
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount + 1);
    EXPECT_EQ (processor.presets().getUserPresets()[1], presetFile ("A"));
}

TEST_F (UserPresets, DeleteKeepsTheCurrentPresetInPlace)
{
    for (const auto* name : { "A", "B", "C", "D" })
        ASSERT_TRUE (processor.presets().saveUserPreset (name));
    // A, B, C, D sit at factoryCount to factoryCount + 3, so C is factoryCount + 2.
    processor.presets().loadPreset (factoryCount + 2); // C
    takeMessages();

    // Deleting a file after the current one leaves its index as it was.
    ASSERT_TRUE (processor.presets().deleteUserPreset (factoryCount + 3)); // D, after the current one
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount + 2);
    EXPECT_EQ (takeMessages(), 1);

    // Deleting a file before the current one shifts it down by one, to factoryCount + 1.
    ASSERT_TRUE (processor.presets().deleteUserPreset (factoryCount)); // A, before it
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount + 1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "C");

    // Deleting the current file drops its index to -1 but keeps its name.
    ASSERT_TRUE (processor.presets().deleteUserPreset (factoryCount + 1)); // C itself
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "C");
    EXPECT_FALSE (presetFile ("C").exists());

    // Only B remains at factoryCount, so factoryCount + 1 is out of range; 3 is a factory index.
    EXPECT_FALSE (processor.presets().deleteUserPreset (factoryCount + 1));
    EXPECT_FALSE (processor.presets().deleteUserPreset (3));
    EXPECT_EQ (processor.presets().getUserPresets(), juce::Array<juce::File> { presetFile ("B") });
}

// The freedesktop.org home trash: the folders are made when missing, a record of the old path and
// the time lets the file manager restore the file, and a name already in the trash gets a number.
TEST_F (UserPresets, DeleteMovesToTheDesktopTrashWithARestoreRecord)
{
    const auto trash = home.home().getChildFile (".local/share/Trash");
    // The same name is trashed twice, so the second copy must be numbered.
    for (int round = 1; round <= 2; ++round)
    {
        ASSERT_TRUE (processor.presets().saveUserPreset ("Gone 50%"));
        ASSERT_TRUE (processor.presets().deleteUserPreset (factoryCount));
        EXPECT_FALSE (presetFile ("Gone 50%").exists());
    }
    EXPECT_TRUE (trash.getChildFile ("files/Gone 50%.tarvo20").existsAsFile());
    // The number goes before the extension: "Gone 50%.2.tarvo20".
    EXPECT_TRUE (trash.getChildFile ("files/Gone 50%.2.tarvo20").existsAsFile());

    juce::StringArray record;
    trash.getChildFile ("info/Gone 50%.2.tarvo20.trashinfo").readLines (record);
    record.removeEmptyStrings();
    ASSERT_EQ (record.size(), 3);
    EXPECT_EQ (record[0], "[Trash Info]");
    // The test's home path holds no other characters that need escaping.
    EXPECT_EQ (record[1], "Path=" + presetFile ("Gone 50%").getFullPathName().replace ("%", "%25").replace (" ", "%20"));
    EXPECT_TRUE (record[2].startsWith ("DeletionDate=20")) << record[2];
    // Only the date's shape is checked: its length must match the YYYY-MM-DDThh:mm:ss form.
    EXPECT_EQ (record[2].length(), juce::String ("DeletionDate=2026-12-13T23:59:59").length());
}

// Where the trash cannot take the file, nothing is deleted behind the user's back: the caller asks
// and then deletes for good.
TEST_F (UserPresets, DeleteFailsWithoutATrashAndDeleteForGoodRemovesTheFile)
{
    const auto trash = home.home().getChildFile (".local/share/Trash");
    // A plain file where the Trash folder belongs means the trash cannot be made.
    ASSERT_TRUE (trash.getParentDirectory().createDirectory() && trash.replaceWithText ("not a folder"));
    ASSERT_TRUE (processor.presets().saveUserPreset ("Kept"));
    takeMessages();
    // The failed move leaves the file, the index and the message count as they were.
    EXPECT_FALSE (processor.presets().deleteUserPreset (factoryCount));
    EXPECT_TRUE (presetFile ("Kept").existsAsFile());
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount);
    EXPECT_EQ (takeMessages(), 0);

    ASSERT_TRUE (processor.presets().deleteUserPresetForGood (factoryCount));
    EXPECT_FALSE (presetFile ("Kept").exists());
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Kept");
    // With the only file gone, factoryCount is out of range and a second call fails.
    EXPECT_FALSE (processor.presets().deleteUserPresetForGood (factoryCount));
}

TEST_F (UserPresets, RenameCarriesTheStarAndTheRecentEntry)
{
    for (const auto* name : { "Alpha", "Beta", "Mix Glue" })
        ASSERT_TRUE (processor.presets().saveUserPreset (name));
    // Loading Beta and then Alpha leaves the recent list as Alpha, Beta.
    processor.presets().loadPreset (factoryCount + 1); // Beta
    processor.presets().loadPreset (factoryCount);     // Alpha
    saveFavorites ({ "Beta", "Alpha", "Mix Glue" });

    // Stars and recent entries are kept by name, so the rename replaces "Beta" in place in both
    // lists.
    ASSERT_TRUE (processor.presets().renameUserPreset (factoryCount + 1, "Beta 2")); // Alpha, Beta 2, Mix Glue
    EXPECT_EQ (loadFavorites(), juce::StringArray ({ "Beta 2", "Alpha", "Mix Glue" })) << "the star keeps its place";
    EXPECT_EQ (recentPresets(), juce::StringArray ({ "U:Alpha", "U:Beta 2" }));

    // The factory preset "Mix Glue" keeps the shared star; the renamed user preset takes one too.
    ASSERT_TRUE (processor.presets().renameUserPreset (factoryCount + 2, "My Glue"));
    EXPECT_EQ (loadFavorites(), juce::StringArray ({ "Beta 2", "Alpha", "Mix Glue", "My Glue" }));

    // A rename onto a starred name leaves one star for it.
    saveFavorites ({ "Alpha", "Zed" });
    // Renaming Alpha onto the starred "Zed" removes Alpha's star and leaves a single "Zed".
    ASSERT_TRUE (processor.presets().renameUserPreset (factoryCount, "Zed"));
    EXPECT_EQ (loadFavorites(), juce::StringArray ({ "Zed" }));
}

TEST_F (UserPresets, RescanFindsTheCurrentUserPresetAgainByName)
{
    ASSERT_TRUE (processor.presets().saveUserPreset ("Mid"));
    ASSERT_EQ (processor.presets().getCurrentPreset().index, factoryCount);

    // "Aaa" sorts before "Mid", so after the rescan Mid is expected at factoryCount + 1.
    writeFile (presetFile ("Aaa"), presetText ("input=\"30\""));
    processor.presets().rescanUserPresets();
    EXPECT_EQ (processor.presets().getCurrentPreset().index, factoryCount + 1);

    // With its file gone, the current preset keeps its name at index -1.
    presetFile ("Mid").deleteFile();
    processor.presets().rescanUserPresets();
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Mid");

    // A factory preset stays current whatever the folder holds.
    processor.presets().loadPreset (7);
    processor.presets().rescanUserPresets();
    EXPECT_EQ (processor.presets().getCurrentPreset().index, 7);

    // Metadata written after a rescan reaches the file the index now names.
    ASSERT_TRUE (processor.presets().setUserPresetMeta (factoryCount, { "Keys", { "soft" }, "" }));
    EXPECT_EQ (readPresetMeta (presetFile ("Aaa")).category, "Keys");
    EXPECT_FALSE (processor.presets().setUserPresetMeta (7, {}));
}

// A saved session names its preset; the instance that restores it finds the preset in its own
// list, where another instance may have put it after the first file.
TEST_F (UserPresets, ARestoredStateFindsItsUserPresetInTheList)
{
    // "Aaa" sorts first, so the restoring instance must find "Mine" at factoryCount + 1 by name
    // rather than by any stored index.
    writeFile (presetFile ("Aaa"), presetText ("input=\"30\""));
    ASSERT_TRUE (processor.presets().saveUserPreset ("Mine"));
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    TarvoProcessor other;
    ASSERT_TRUE (other.restoreState (state.getData(), static_cast<int> (state.getSize())));
    EXPECT_EQ (other.presets().getCurrentPreset().index, factoryCount + 1);
    EXPECT_EQ (other.presets().getCurrentPreset().name, "Mine");

    // Without the file, the restored name stays but maps to no index.
    presetFile ("Mine").deleteFile();
    TarvoProcessor third;
    ASSERT_TRUE (third.restoreState (state.getData(), static_cast<int> (state.getSize())));
    EXPECT_EQ (third.presets().getCurrentPreset().index, -1) << "a name without its file is no preset of the list";
    EXPECT_EQ (third.presets().getCurrentPreset().name, "Mine");
}

TEST_F (UserPresets, AMetadataEditTellsTheBrowserOnlyWhenItWasWritten)
{
    ASSERT_TRUE (processor.presets().saveUserPreset ("Kit"));
    takeMessages();

    // A written edit sends one message.
    ASSERT_TRUE (processor.presets().setUserPresetMeta (factoryCount, { "Drums", { "room" }, "Big kit" }));
    EXPECT_EQ (takeMessages(), 1);

    // The file turned into something that is not a preset document: nothing is written or told.
    writeFile (presetFile ("Kit"), "not a preset");
    EXPECT_FALSE (processor.presets().setUserPresetMeta (factoryCount, { "Keys", {}, "" }));
    EXPECT_EQ (takeMessages(), 0);
    EXPECT_EQ (presetFile ("Kit").loadFileAsString(), "not a preset");
}

TEST_F (UserPresets, UserPresetRemovedBehindOurBackLoadsNothing)
{
    ASSERT_TRUE (processor.presets().saveUserPreset ("Vanishing"));
    // Factory preset 3 is current before the user file vanishes.
    processor.presets().loadPreset (3);
    const auto before = allValues();
    const auto recentBefore = recentPresets();
    takeMessages();
    const auto linesBefore = logLines().size();

    presetFile ("Vanishing").deleteFile();
    // A failed read keeps the values, the current preset, the recent list and the message count,
    // and adds exactly one log line.
    EXPECT_FALSE (processor.presets().loadPreset (factoryCount));

    EXPECT_EQ (allValues(), before);
    EXPECT_EQ (processor.presets().getCurrentPreset().index, 3);
    EXPECT_EQ (recentPresets(), recentBefore);
    EXPECT_EQ (takeMessages(), 0);
    const auto lines = logLines();
    ASSERT_EQ (lines.size(), linesBefore + 1);
    EXPECT_EQ (lines[lines.size() - 1], "preset: could not read \"Vanishing.tarvo20\" (missing)");
}

TEST_F (UserPresets, SaveFailuresAreLoggedAndChangeNothing)
{
    // A file where the presets folder should be: the folder cannot be made.
    writeFile (folder(), "in the way");
    EXPECT_FALSE (processor.presets().saveUserPreset ("Blocked"));
    // An export into folders that do not exist fails the same way; both failures log a line naming
    // only the file.
    EXPECT_FALSE (processor.presets().savePresetFile (home.home().getChildFile ("no/such/folder/x.tarvo20")));
    EXPECT_EQ (processor.presets().getCurrentPreset().name, "Default");
    EXPECT_EQ (processor.presets().getUserPresets().size(), 0);
    EXPECT_EQ (logLines(), juce::StringArray ({ "preset: could not save \"Blocked.tarvo20\" (folder not writable?)",
                                                "preset: could not save \"x.tarvo20\" (folder not writable?)" }));
}
} // namespace tarvo::test
