/*
 * Tests how the user's settings and documents folders move from the legacy vendor path to the
 * current one. migrateLegacyFolders copies each old folder whose new counterpart is missing and
 * leaves the old one as it was. copyFolderIfMissing copies only from an existing folder into a
 * missing place, and a copy that fails leaves no target and no half-made folder. A failed copy is
 * reported, left pending and retried on later runs, and files written into the new folder
 * meanwhile are kept. Trees are written with writeFiles and compared whole as path-to-content maps
 * from contentsOf. The death tests run in a fresh process, so the first settings read starts the
 * migration itself.
 */
#include "base/LegacyFolders.h"
#include "presets/PresetsFolder.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvo::test
{
namespace
{
using FileContents = std::map<juce::String, juce::String>; // relative path -> content

// Walks the folder recursively and keys each file by its path relative to the folder. Two trees
// compare equal only with the same files and the same bytes. Hidden files such as .hidden-note
// count, because the ignoreHiddenFiles flag is not passed. Empty directories leave no entry.
FileContents contentsOf (const juce::File& folder)
{
    FileContents result;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        result[f.getRelativePathFrom (folder)] = f.loadFileAsString();
    return result;
}

// Creates each file's parent folder first, so nested paths like Presets/Archive work. The false,
// false arguments stop replaceWithText from converting line ends or adding a byte-order mark, so
// the CRLF in favorites.txt reaches disk unchanged.
void writeFiles (const juce::File& folder, const FileContents& files)
{
    for (const auto& [path, text] : files)
    {
        const auto f = folder.getChildFile (path);
        f.getParentDirectory().createDirectory();
        ASSERT_TRUE (f.replaceWithText (text, false, false, nullptr)) << path; // line ends as given
    }
}

// The legacy and current places differ only in the vendor folder. Both helpers are applied under
// the application-data folder and under the documents folder.
juce::File oldPlace (const juce::File& base) { return base.getChildFile ("Oskavel Forge/TARVO-20"); }
juce::File newPlace (const juce::File& base) { return base.getChildFile ("Halvik DSP/TARVO-20"); }

// Holds a settings file whose probe value the death test reads back, plus a log in a subfolder so
// that nested paths are checked.
const FileContents oldSettings = {
    { "settings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"legacyProbe\" val=\"kept from Oskavel Forge\"/>\n</PROPERTIES>\n" },
    { "logs/tarvo.log", "2024-01-01 10:00:00 load: TARVO-20 1.0.5 VST3\n" },
};

// Covers a nested subfolder, a hidden file, CRLF line ends and a file outside Presets, so only a
// copy of everything compares equal.
const FileContents oldDocuments = {
    { "Presets/Vox 1.tarvo20", "<TARVO20PRESET input=\"3\"/>" },
    { "Presets/Drum Bus.tarvo20", "<TARVO20PRESET input=\"9\"/>" },
    { "Presets/favorites.txt", "Vox 1\r\nDrum Bus\r\n" },
    { "Presets/Archive/Old Bass.tarvo20", "<TARVO20PRESET input=\"1\"/>" },
    { "Presets/.hidden-note", "kept too" },
    { "new-instance.txt", "0412" },
};

// Looked up on every call rather than stored, so each test sees the folders of its own ScopedHome.
juce::File appData() { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }
juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
} // namespace

// Both old folders are copied and the originals keep their contents. After that, a file added to
// an old folder is not copied, because the new folder now exists.
TEST (LegacyFolders, BothOldFoldersAppearOnceUnderTheNewNameWithNothingLost)
{
    ScopedHome scoped ("legacy-both");
    writeFiles (oldPlace (appData()), oldSettings);
    writeFiles (oldPlace (documents()), oldDocuments);

    migrateLegacyFolders();

    EXPECT_EQ (contentsOf (newPlace (appData())), oldSettings);
    EXPECT_EQ (contentsOf (newPlace (documents())), oldDocuments);
    EXPECT_EQ (contentsOf (oldPlace (appData())), oldSettings) << "the old folder stays as it was";
    EXPECT_EQ (contentsOf (oldPlace (documents())), oldDocuments);

    // Once the new folders exist nothing is copied again.
    writeFiles (oldPlace (documents()), { { "Presets/Later.tarvo20", "<TARVO20PRESET/>" } });
    migrateLegacyFolders();
    EXPECT_EQ (contentsOf (newPlace (documents())), oldDocuments);
}

// An empty current documents folder still counts as present and gets nothing. The missing settings
// folder is copied all the same, so each folder is decided on its own.
TEST (LegacyFolders, AnExistingCurrentFolderIsLeftAloneEvenWhenEmpty)
{
    ScopedHome scoped ("legacy-existing");
    writeFiles (oldPlace (appData()), oldSettings);
    writeFiles (oldPlace (documents()), oldDocuments);
    ASSERT_TRUE (newPlace (documents()).createDirectory());

    migrateLegacyFolders();

    EXPECT_TRUE (contentsOf (newPlace (documents())).empty());
    EXPECT_EQ (contentsOf (newPlace (appData())), oldSettings);
}

// Files that cannot be read even by root (the tests run as root): a dangling link, listed as a
// file with nothing behind it, and a pipe, whose reading would wait for a writer for ever.
struct UnreadableFile
{
    const char* what;
    std::function<bool (const juce::File&)> make;
};

// Each maker returns true only when its system call succeeds. The retry test uses entry 1, the
// pipe, and the logging death test uses entry 0, the link.
const UnreadableFile unreadableFiles[] = {
    { "dangling link", [] (const juce::File& f) { return symlink ("/nonexistent/tarvo-target", f.getFullPathName().toRawUTF8()) == 0; } },
    { "pipe", [] (const juce::File& f) { return mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0; } },
};

// Runs once per unreadable kind: the copy must fail cleanly and leave the source as it was. Once
// the bad file is removed, the same call must succeed over a stale ".partial" sibling.
TEST (LegacyFolders, ACopyThatFailsHalfWayLeavesNoTargetAndKeepsTheSource)
{
    for (const auto& unreadable : unreadableFiles)
    {
        SCOPED_TRACE (unreadable.what);
        ScopedHome scoped ("legacy-broken");
        const auto source = scoped.home().getChildFile ("source");
        writeFiles (source, oldDocuments);
        ASSERT_TRUE (unreadable.make (source.getChildFile ("Presets/Archive/broken.tarvo20")));

        const auto target = scoped.home().getChildFile ("target");
        EXPECT_FALSE (copyFolderIfMissing (source, target));
        EXPECT_FALSE (target.exists());
        // The one remaining entry is "source" itself: neither the target nor its ".partial"
        // sibling is left behind.
        EXPECT_EQ (scoped.home().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1) << "no half-made folder beside it";
        // The two entries are the Presets folder and new-instance.txt.
        EXPECT_EQ (source.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
        for (const auto& [path, text] : oldDocuments)
            EXPECT_EQ (source.getChildFile (path).loadFileAsString(), text) << path;

        // A half-made copy that an earlier run left under the temporary name is replaced.
        source.getChildFile ("Presets/Archive/broken.tarvo20").deleteFile();
        ASSERT_TRUE (target.getSiblingFile ("target.partial").getChildFile ("stale.tarvo20").create());
        EXPECT_TRUE (copyFolderIfMissing (source, target));
        EXPECT_EQ (contentsOf (target), oldDocuments);
        EXPECT_FALSE (target.getSiblingFile ("target.partial").exists());
    }
}

// Refused cases: an existing target, even an empty one, stays empty. A missing source and a source
// that is a plain file both return false and create nothing.
TEST (LegacyFolders, CopiesAreOnlyMadeIntoPlacesThatDoNotExistFromFoldersThatDo)
{
    ScopedHome scoped ("legacy-refused");
    const auto source = scoped.home().getChildFile ("source");
    writeFiles (source, oldDocuments);
    const auto existing = scoped.home().getChildFile ("existing");
    ASSERT_TRUE (existing.createDirectory());

    EXPECT_FALSE (copyFolderIfMissing (source, existing));
    EXPECT_EQ (existing.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_FALSE (copyFolderIfMissing (scoped.home().getChildFile ("missing"), scoped.home().getChildFile ("t2")));
    EXPECT_FALSE (copyFolderIfMissing (source.getChildFile ("new-instance.txt"), scoped.home().getChildFile ("t3")));
    EXPECT_FALSE (scoped.home().getChildFile ("t2").exists());
    EXPECT_FALSE (scoped.home().getChildFile ("t3").exists());
}

// A copy that fails is tried again at every start until it succeeds, in either folder, even when
// this version has written files of its own into the new folder meanwhile (the failure's log line
// in the settings folder, a preset saved in the documents folder); those are kept.
TEST (LegacyFolders, AFailedCopyIsRetriedUntilItSucceedsInBothFolders)
{
    // base picks the user folder that gets the broken file. old is what that folder should
    // receive, and writtenSince are the files the failing run wrote into the new place.
    struct Case
    {
        const char* name;
        juce::File (*base)();
        FileContents old;
        FileContents writtenSince; // by the run whose copy failed
    };
    const Case cases[] = {
        { "application data", appData, oldSettings, { { "logs/tarvo.log", "2027-01-01 10:00:00 folders: could not copy\n" } } },
        { "documents", documents, oldDocuments, { { "Presets/New.tarvo20", "<TARVO20PRESET input=\"4\"/>" } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedHome scoped ("legacy-retry");
        writeFiles (oldPlace (appData()), oldSettings);
        writeFiles (oldPlace (documents()), oldDocuments);
        const auto broken = oldPlace (c.base()).getChildFile ("broken.bin");
        // A pipe inside one old folder makes only that folder's copy fail.
        ASSERT_TRUE (unreadableFiles[1].make (broken));

        // The returned list names each source and target pair that failed; exactly one pair is
        // expected here.
        auto failed = migrateLegacyFolders();
        ASSERT_EQ (failed.size(), 1u);
        EXPECT_EQ (failed[0].source, oldPlace (c.base()));
        EXPECT_EQ (failed[0].target, newPlace (c.base()));
        // Writes the files that this version would have written into the new folder after the
        // failed copy.
        writeFiles (newPlace (c.base()), c.writtenSince);

        failed = migrateLegacyFolders(); // still broken: still failing, still pending
        ASSERT_EQ (failed.size(), 1u);

        broken.deleteFile();
        EXPECT_TRUE (migrateLegacyFolders().empty());
        // Expected content is the old tree overlaid with writtenSince. In the application-data
        // case, logs/tarvo.log ends up holding the newer line, not the old one.
        auto expected = c.old;
        for (const auto& [path, text] : c.writtenSince)
            expected[path] = text; // what this version wrote wins over the old copy
        EXPECT_EQ (contentsOf (newPlace (c.base())), expected);
        // The other base had no broken file, so it was already copied on the first run.
        EXPECT_EQ (contentsOf (newPlace (c.base() == appData() ? documents() : appData())),
                   c.base() == appData() ? oldDocuments : oldSettings) << "the other folder copied at once";

        // Done: later runs copy nothing more.
        writeFiles (oldPlace (c.base()), { { "later.txt", "later" } });
        // After the successful retry the folder counts as done: a file added to the old place
        // later is not copied.
        EXPECT_TRUE (migrateLegacyFolders().empty());
        EXPECT_FALSE (newPlace (c.base()).getChildFile ("later.txt").exists());
    }
}

namespace
{
// Deletes the home only when its path carries the test-home prefix, so a run under a real home
// leaves it alone.
void deleteThisProcessesHome()
{
    const auto home = juce::File ("~");
    if (home.getFullPathName().startsWith ("/tmp/tarvo-test-home-"))
        home.deleteRecursively();
}

// Runs in a fresh test process (its own HOME, nothing touched yet).
bool firstUseFindsTheLegacyFiles()
{
    writeFiles (oldPlace (appData()), oldSettings);
    writeFiles (oldPlace (documents()), oldDocuments);

    // Reading a setting is the first use in this process, so the migration must already have run.
    // The probe value can only come from the copied old settings file.
    const auto settingsValue = settings::getValue ("legacyProbe");
    const auto presets = presetsFolder();
    const bool ok = settingsValue == "kept from Oskavel Forge"
                 && presets.getChildFile ("Vox 1.tarvo20").existsAsFile()
                 && presets.getChildFile ("favorites.txt").loadFileAsString() == "Vox 1\r\nDrum Bus\r\n";

    deleteThisProcessesHome();
    return ok;
}

// Likewise: the first use of the settings runs the copy, and the failed one of the documents
// folder is logged.
bool aFailedFirstCopyIsLogged()
{
    writeFiles (oldPlace (appData()), oldSettings);
    writeFiles (oldPlace (documents()), oldDocuments);
    // A dangling link makes the documents copy fail while the settings copy goes through.
    unreadableFiles[0].make (oldPlace (documents()).getChildFile ("Presets/broken.tarvo20"));

    const auto settingsValue = settings::getValue ("legacyProbe");
    juce::StringArray lines;
    logFile().readLines (lines);
    bool logged = false;
    // Expects a log line naming both folders in their displayPath forms, with the remark that the
    // copy is tried again and the old folder kept.
    for (const auto& line : lines)
        logged = logged || line.endsWith ("folders: could not copy \"%USERPROFILE%\\Documents/Oskavel Forge/TARVO-20\" to "
                                          "\"%USERPROFILE%\\Documents/Halvik DSP/TARVO-20\": tried again at the next start, the old folder is kept");
    // The pending marker file in the new documents folder is what makes a later start retry the
    // copy.
    const bool ok = settingsValue == "kept from Oskavel Forge"
                 && newPlace (documents()).getChildFile (".copy-from-Oskavel-Forge-pending").existsAsFile() && logged;

    deleteThisProcessesHome();
    return ok;
}
} // namespace

TEST (LegacyFoldersDeathTest, TheCopyRunsBeforeTheSettingsFileIsFirstRead)
{
    // The "threadsafe" style re-runs the test binary for the child, so the helper starts in a
    // fresh process state.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    // std::_Exit ends the child without running destructors, and exit code 0 means the helper
    // returned true.
    EXPECT_EXIT (std::_Exit (firstUseFindsTheLegacyFiles() ? 0 : 1), testing::ExitedWithCode (0), "");
}

TEST (LegacyFoldersDeathTest, AFailedCopyIsLoggedOnFirstUse)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (aFailedFirstCopyIsLogged() ? 0 : 1), testing::ExitedWithCode (0), "");
}
} // namespace tarvo::test
