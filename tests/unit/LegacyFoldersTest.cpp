#include "presets/LegacyFolders.h"
#include "presets/PresetsFolder.h"
#include "processor/SettingsStore.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <unistd.h>

namespace tarvo::test
{
namespace
{
using FileContents = std::map<juce::String, juce::String>; // relative path -> content

FileContents contentsOf (const juce::File& folder)
{
    FileContents result;
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, true, "*"))
        result[f.getRelativePathFrom (folder)] = f.loadFileAsString();
    return result;
}

void writeFiles (const juce::File& folder, const FileContents& files)
{
    for (const auto& [path, text] : files)
    {
        const auto f = folder.getChildFile (path);
        f.getParentDirectory().createDirectory();
        ASSERT_TRUE (f.replaceWithText (text, false, false, nullptr)) << path; // line ends as given
    }
}

juce::File oldPlace (const juce::File& base) { return base.getChildFile ("Oskavel Forge/TARVO-20"); }
juce::File newPlace (const juce::File& base) { return base.getChildFile ("Halvik DSP/TARVO-20"); }

const FileContents oldSettings = {
    { "settings.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"legacyProbe\" val=\"kept from Oskavel Forge\"/>\n</PROPERTIES>\n" },
    { "logs/tarvo.log", "2024-01-01 10:00:00 load: TARVO-20 1.0.5 VST3\n" },
};

const FileContents oldDocuments = {
    { "Presets/Vox 1.tarvo20", "<TARVO20PRESET input=\"3\"/>" },
    { "Presets/Drum Bus.tarvo20", "<TARVO20PRESET input=\"9\"/>" },
    { "Presets/favorites.txt", "Vox 1\r\nDrum Bus\r\n" },
    { "Presets/Archive/Old Bass.tarvo20", "<TARVO20PRESET input=\"1\"/>" },
    { "Presets/.hidden-note", "kept too" },
    { "new-instance.txt", "0412" },
};

juce::File appData() { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); }
juce::File documents() { return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory); }
} // namespace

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

TEST (LegacyFolders, ACopyThatFailsHalfWayStopsAndKeepsTheSource)
{
    ScopedHome scoped ("legacy-broken");
    const auto source = scoped.home().getChildFile ("source");
    writeFiles (source, oldDocuments);
    // A dangling link is listed as a file but cannot be read.
    ASSERT_EQ (symlink ("/nonexistent/tarvo-target", source.getChildFile ("Presets/broken.tarvo20").getFullPathName().toRawUTF8()), 0);

    const auto target = scoped.home().getChildFile ("target");
    EXPECT_FALSE (copyFolderIfMissing (source, target));
    EXPECT_TRUE (target.isDirectory());
    EXPECT_EQ (contentsOf (source).size(), oldDocuments.size() + 1);
    for (const auto& [path, text] : oldDocuments)
        EXPECT_EQ (source.getChildFile (path).loadFileAsString(), text) << path;

    EXPECT_FALSE (copyFolderIfMissing (source, target)) << "target exists";
    EXPECT_FALSE (copyFolderIfMissing (scoped.home().getChildFile ("missing"), scoped.home().getChildFile ("t2")));
    EXPECT_FALSE (copyFolderIfMissing (source.getChildFile ("new-instance.txt"), scoped.home().getChildFile ("t3")));
    EXPECT_FALSE (scoped.home().getChildFile ("t3").exists());
}

namespace
{
// Runs in a fresh test process (its own HOME, nothing touched yet).
bool firstUseFindsTheLegacyFiles()
{
    writeFiles (oldPlace (appData()), oldSettings);
    writeFiles (oldPlace (documents()), oldDocuments);

    const auto settingsValue = settings::getValue ("legacyProbe");
    const auto presets = presetsFolder();
    const bool ok = settingsValue == "kept from Oskavel Forge"
                 && presets.getChildFile ("Vox 1.tarvo20").existsAsFile()
                 && presets.getChildFile ("favorites.txt").loadFileAsString() == "Vox 1\r\nDrum Bus\r\n";

    const auto home = juce::File ("~");
    if (home.getFullPathName().startsWith ("/tmp/tarvo-test-home-"))
        home.deleteRecursively();
    return ok;
}
} // namespace

TEST (LegacyFoldersDeathTest, TheCopyRunsBeforeTheSettingsFileIsFirstRead)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_EXIT (std::_Exit (firstUseFindsTheLegacyFiles() ? 0 : 1), testing::ExitedWithCode (0), "");
}
} // namespace tarvo::test
