/*
 * Checks the shared settings store and the files around it: where settings, log and presets sit
 * under the current home, that a change is on disk before the setting call returns, and that
 * release() drops the in-memory store so the next access builds it again from the file.
 * valueOnDisk opens its own PropertiesFile with the store's options, so it sees only what was
 * written and never the store's memory. Other cases release the store while three threads use it,
 * and replace the file with unreadable content to check that defaults come back, one log line is
 * written and the bad file stays until a setting changes.
 */
#include "presets/PresetsFolder.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tarvo::test
{
namespace
{
// A separate PropertiesFile reads the file fresh; "<absent>" lets a missing key be told apart from
// a key stored with an empty value.
juce::String valueOnDisk (const juce::String& key)
{
    juce::PropertiesFile onDisk (settings::file(), settings::options());
    return onDisk.getValue (key, "<absent>");
}

// Counts matching lines rather than reading the last one, so a test can check that exactly one new
// line appeared however many reads ran.
int logLinesContaining (const juce::String& text)
{
    juce::StringArray lines;
    logFile().readLines (lines);
    int count = 0;
    for (const auto& line : lines)
        count += line.contains (text) ? 1 : 0;
    return count;
}

// Starts the store afresh from whatever is on disk.
void restartStore() { settings::release(); }
} // namespace

TEST (FilePlaces, SettingsLogsPresetsAndPreferenceLiveInTheUsersConfigAndDocumentsFolders)
{
    const auto home = currentHome();
    EXPECT_EQ (settings::file(), home.getChildFile (".config/Halvik DSP/TARVO-20/settings.xml"));
    EXPECT_EQ (settings::folder(), home.getChildFile (".config/Halvik DSP/TARVO-20"));
    EXPECT_EQ (logFile(), home.getChildFile (".config/Halvik DSP/TARVO-20/logs/tarvo.log"));
    EXPECT_EQ (presetsFolder(), home.getChildFile ("Documents/Halvik DSP/TARVO-20/Presets"));
    EXPECT_EQ (presetsFolder().getParentDirectory().getChildFile ("new-instance.txt"),
               home.getChildFile ("Documents/Halvik DSP/TARVO-20/new-instance.txt"));

    // Asking for the places above creates nothing; this write and this log line are what make the
    // settings and log files appear for the checks that follow.
    settings::setValue ("filePlacesProbe", 1);
    writeLog ("file places probe");
    EXPECT_TRUE (home.getChildFile (".config/Halvik DSP/TARVO-20/settings.xml").existsAsFile());
    EXPECT_TRUE (home.getChildFile (".config/Halvik DSP/TARVO-20/logs/tarvo.log").existsAsFile());
    EXPECT_FALSE (home.getChildFile ("Halvik DSP").exists()) << "JUCE's plain Linux default place";
    EXPECT_FALSE (presetsFolder().exists()) << "asking for the presets folder does not create it";
}

TEST (SettingsStore, EveryChangeIsOnDiskBeforeTheCallReturns)
{
    // A false bool is stored as the text "0", and the store hands it back as false even with true
    // as the default.
    settings::setValue ("checkForUpdates", false);
    EXPECT_EQ (valueOnDisk ("checkForUpdates"), "0");
    EXPECT_FALSE (settings::getBoolValue ("checkForUpdates", true));

    settings::setValue ("recentPresets", "F:Vox\nU:Mine");
    EXPECT_EQ (valueOnDisk ("recentPresets"), "F:Vox\nU:Mine");

    // withSettings hands out the PropertiesFile itself; a change made inside the lambda is still
    // on disk once the call returns.
    settings::withSettings ([] (juce::PropertiesFile& p) { p.setValue ("lastUpdateCheck", "1700000000000"); });
    EXPECT_EQ (valueOnDisk ("lastUpdateCheck"), "1700000000000");

    // A removal is written through too, so the separate reader no longer finds the key.
    settings::removeValue ("recentPresets");
    EXPECT_EQ (valueOnDisk ("recentPresets"), "<absent>");
    EXPECT_FALSE (settings::containsKey ("recentPresets"));
}

// The framework's own interface of the shared file: same values, and still on disk at once.
TEST (SettingsStore, TheSharedFileObjectIsTheStore)
{
    settings::get().setValue ("getProbe", "through the file object");
    EXPECT_EQ (valueOnDisk ("getProbe"), "through the file object");
    EXPECT_EQ (settings::getValue ("getProbe"), "through the file object");

    settings::setValue ("getProbe", "through the store");
    EXPECT_EQ (settings::get().getValue ("getProbe"), "through the store");
    EXPECT_EQ (settings::get().getFile(), settings::file());
    // Nothing is left pending, because each write was saved as it happened.
    EXPECT_FALSE (settings::get().needsToBeSaved());
}

// The folder in use stays where the store opened it while the user's folders move.
TEST (SettingsStore, TheLiveFolderIsTheOneOfTheOpenFile)
{
    // The liveFolder checks below are all read while HOME points elsewhere, and compared only
    // after HOME and the store have been put back.
    const auto opened = settings::folder();
    EXPECT_EQ (settings::liveFolder(), opened);

    const auto home = currentHome();
    const auto elsewhere = home.getChildFile ("moved-home");
    setenv ("HOME", elsewhere.getFullPathName().toRawUTF8(), 1);
    const auto movedFolder = settings::folder();
    const auto live = settings::liveFolder();
    // After a release the next access opens a store under the moved HOME, so the live folder then
    // follows it.
    settings::release();
    const auto afterRelease = settings::liveFolder();
    // Released a second time so the store opened under the moved HOME is not the one in use once
    // HOME is restored.
    settings::release();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    elsewhere.deleteRecursively();

    EXPECT_EQ (movedFolder, elsewhere.getChildFile (".config/Halvik DSP/TARVO-20"));
    EXPECT_EQ (live, opened);
    EXPECT_EQ (afterRelease, movedFolder);
    EXPECT_EQ (settings::liveFolder(), opened);
}

TEST (SettingsStore, OneObjectOutlivesTheInstancesAndIsReadAgainAfterRelease)
{
    // Two processors share one store; destroying one of them must leave the value in place.
    auto first = std::make_unique<TarvoProcessor>();
    auto second = std::make_unique<TarvoProcessor>();
    settings::setValue ("sharedProbe", "set while two instances run");
    first.reset();

    // Another process changes the file: the live store keeps what it holds ...
    {
        // A separate PropertiesFile changes the file as another process would; leaving the block
        // destroys it, which saves the change to disk.
        juce::PropertiesFile other (settings::file(), settings::options());
        other.setValue ("sharedProbe", "changed on disk");
    }
    // The live store keeps its own copy and does not reload when the file changes under it.
    EXPECT_EQ (settings::getValue ("sharedProbe"), "set while two instances run");
    second.reset();
    EXPECT_EQ (settings::getValue ("sharedProbe"), "set while two instances run");

    // ... and a store released at shutdown is created again from the file.
    settings::release();
    // Only after the release is the store read again from disk, and so it now sees the other
    // writer's value.
    EXPECT_EQ (settings::getValue ("sharedProbe"), "changed on disk");
    settings::setValue ("sharedProbe", "after release");
    EXPECT_EQ (valueOnDisk ("sharedProbe"), "after release");
}

TEST (SettingsStore, ReleasingWhileOtherThreadsReadAndWriteIsSafe)
{
    std::atomic<bool> stop { false };
    std::atomic<int> writing { 0 }; // threads that have written at least once
    std::vector<std::thread> users;
    for (int t = 0; t < 3; ++t)
        users.emplace_back ([t, &stop, &writing] {
            // Each thread writes and reads back its own key; because every write is on disk before
            // setValue returns, a release landing between the two calls still gives i back from
            // the file.
            for (int i = 0; ! stop; ++i)
            {
                const auto key = "threadProbe" + juce::String (t);
                settings::setValue (key, i);
                EXPECT_EQ (settings::getIntValue (key, -1), i);
                if (i == 0)
                    ++writing;
            }
        });

    // On a busy machine a thread may start late: release on until every one of them has written.
    for (int i = 0; i < 200 || writing < 3; ++i)
    {
        settings::release();
        std::this_thread::yield();
    }
    stop = true;
    for (auto& u : users)
        u.join();

    // The reread store must hold thread 0's key, since every write went to disk.
    restartStore();
    EXPECT_TRUE (settings::containsKey ("threadProbe0"));
}

// One way to spoil the settings file: a label for the trace and a function that puts the bad
// content at the given path.
struct BadSettingsFile
{
    const char* what;
    std::function<void (const juce::File&)> make;
};

TEST (SettingsStore, AnUnusableFileGivesDefaultsAndOneLogLineAndIsKeptUntilASettingChanges)
{
    std::vector<BadSettingsFile> cases = {
        { "not XML", [] (const juce::File& f) { f.replaceWithText ("checkForUpdates=0 <<< not xml"); } },
        { "empty", [] (const juce::File& f) { f.replaceWithText ({}); } },
        { "XML of another kind", [] (const juce::File& f) { f.replaceWithText ("<?xml version=\"1.0\"?>\n<PRESET a=\"1\"/>\n"); } },
        // Text JUCE's parser cannot take safely: it would loop for ever on the first and can read
        // past the end of the second (not UTF-8: a Latin-1 byte).
        { "processing instruction in an element", [] (const juce::File& f) {
              f.replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES><?x?>text</PROPERTIES>\n"); } },
        { "not UTF-8", [] (const juce::File& f) {
              const char text[] = "<PROPERTIES><VALUE name=\"checkForUpdates\" val=\"caf\xe9\"/></PROPERTIES>";
              // sizeof counts the terminating zero, so one is taken off to write only the text
              // bytes.
              f.replaceWithData (text, sizeof (text) - 1); } },
        { "a folder", [] (const juce::File& f) { f.createDirectory(); } },
    };
    if (geteuid() != 0) // root reads any file
        cases.push_back ({ "unreadable", [] (const juce::File& f) {
                              f.replaceWithText ("<?xml version=\"1.0\"?>\n<PROPERTIES/>\n");
                              // Mode 0 removes every permission, so opening the file for reading
                              // fails.
                              chmod (f.getFullPathName().toRawUTF8(), 0);
                          } });

    const auto file = settings::file();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A known value is saved, the store released so the next access goes to disk, and the path
        // cleared, because the folder case leaves a directory that the next case could not
        // overwrite.
        settings::setValue ("checkForUpdates", false);
        settings::release();
        file.deleteRecursively();
        c.make (file);
        // The content before the reads is kept to prove that reading a bad file does not rewrite
        // it.
        const auto before = file.existsAsFile() ? file.loadFileAsString() : juce::String ("<folder>");
        const auto linesBefore = logLinesContaining ("settings: could not read \"settings.xml\"");

        // checkForUpdates was saved as false, so a true here shows the store came up empty and
        // returned the default.
        EXPECT_TRUE (settings::getBoolValue ("checkForUpdates", true));
        EXPECT_EQ (settings::getValue ("updateUrl", "default"), "default");
        EXPECT_FALSE (settings::containsKey ("checkForUpdates"));
        // Three reads ran above, yet the failure adds exactly one log line.
        EXPECT_EQ (logLinesContaining ("settings: could not read \"settings.xml\""), linesBefore + 1);
        EXPECT_EQ (file.existsAsFile() ? file.loadFileAsString() : juce::String ("<folder>"), before);

        if (file.existsAsFile())
        {
            // A changed setting replaces the bad file; read permission is restored afterwards only
            // so valueOnDisk can read the result of the unreadable case.
            settings::setValue ("quickStartSeen", true);
            chmod (file.getFullPathName().toRawUTF8(), 0644);
            EXPECT_EQ (valueOnDisk ("quickStartSeen"), "1") << "a changed setting replaces the file";
        }
        else
        {
            // A folder in the way cannot be overwritten, so the value is kept in memory and
            // saveIfNeeded writes it once the folder is gone, returning true.
            settings::setValue ("quickStartSeen", true);
            EXPECT_TRUE (settings::getBoolValue ("quickStartSeen", false)) << "kept in memory";
            file.deleteRecursively();
            EXPECT_TRUE (settings::saveIfNeeded());
            EXPECT_EQ (valueOnDisk ("quickStartSeen"), "1") << "written once the place is free";
        }
    }

    // Releases the store and removes the file so later tests start with no settings file.
    settings::release();
    file.deleteRecursively();
}
} // namespace tarvo::test
