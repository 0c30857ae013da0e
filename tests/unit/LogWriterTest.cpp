/*
 * Tests writeLog and displayPath. Each log line is stamped with a 20-byte timestamp, and its CR
 * and LF characters become spaces. The log rotates into tarvo.1.log and tarvo.2.log only when the
 * next line would take tarvo.log past 1 MiB. A line is dropped without a trace when the log folder
 * cannot be made. displayPath turns user folders into placeholders and other paths into their last
 * element.
 */
#include "base/LogWriter.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <regex>

namespace tarvo::test
{
namespace
{
// One mebibyte, 1024 × 1024 bytes.
constexpr juce::int64 limit = 1048576;
constexpr int timestampBytes = 20; // "YYYY-MM-DD HH:MM:SS "

// Empty strings are removed so the trailing newline does not make the last entry blank.
juce::String lastLogLine()
{
    juce::StringArray lines;
    logFile().readLines (lines);
    lines.removeEmptyStrings();
    return lines[lines.size() - 1];
}

// Deletes the file first because a JUCE FileOutputStream appends to an existing file. Without
// that, the size would not be exactly the given byte count.
void fillTo (const juce::File& f, juce::int64 bytes)
{
    f.deleteFile();
    juce::FileOutputStream out (f);
    out.writeRepeatedByte ('#', static_cast<size_t> (bytes));
}

juce::StringArray logFileNames()
{
    juce::StringArray names;
    for (const auto& f : logFolder().findChildFiles (juce::File::findFiles, false, "*"))
        names.add (f.getFileName());
    // Sorted so the comparison does not depend on the directory listing order.
    names.sort (false);
    return names;
}
} // namespace

// Every CR and every LF becomes one space, so "\r\n" gives two spaces and a lone "\n" gives a
// single space.
TEST (LogWriter, LinesAreTimestampedAndLineBreaksBecomeSpaces)
{
    const struct
    {
        const char* message;
        const char* written;
    } cases[] = {
        { "two\r\nwords", "two  words" },
        { "lone\nfeed", "lone feed" },
        { "lone\rreturn", "lone return" },
        { "\n", " " },
        { "plain text, unchanged: 100%", "plain text, unchanged: 100%" },
    };
    for (const auto& c : cases)
    {
        writeLog (c.message);
        const auto line = lastLogLine();
        EXPECT_TRUE (std::regex_match (line.toStdString(), std::regex (R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d .*)"))) << line;
        EXPECT_EQ (line.substring (timestampBytes), c.written);
    }
    const auto bytes = logFile().loadFileAsString();
    EXPECT_FALSE (bytes.containsChar ('\r'));
    EXPECT_TRUE (bytes.endsWithChar ('\n'));
}

TEST (LogWriter, RotatesOnlyWhenTheLineWouldPassOneMebibyte)
{
    const juce::String message = "rotation probe";
    // 20 timestamp bytes, 14 message characters and the newline give 35 bytes per line.
    const auto lineBytes = timestampBytes + message.length() + 1;
    const auto current = logFile(), previous = logFolder().getChildFile ("tarvo.1.log"),
               older = logFolder().getChildFile ("tarvo.2.log");
    ASSERT_TRUE (logFolder().createDirectory());

    // Exactly at the limit afterwards: no rotation.
    fillTo (current, limit - lineBytes);
    previous.replaceWithText ("previous");
    older.replaceWithText ("older");
    // Adds 35 bytes to limit − 35, ending at exactly 1048576 bytes, which still fits without
    // rotating.
    writeLog (message);
    EXPECT_EQ (current.getSize(), limit);
    EXPECT_EQ (previous.loadFileAsString(), "previous");

    // One byte more: the files move along and the new line starts a fresh file.
    fillTo (current, limit - lineBytes + 1);
    // Adds 35 bytes to limit − 34, which would give limit + 1. tarvo.log moves to tarvo.1.log, and
    // the old tarvo.1.log moves to tarvo.2.log.
    writeLog (message);
    EXPECT_EQ (current.getSize(), lineBytes);
    EXPECT_TRUE (current.loadFileAsString().endsWith (message + "\n"));
    EXPECT_EQ (previous.getSize(), limit - lineBytes + 1);
    EXPECT_EQ (older.loadFileAsString(), "previous");

    // Repeated rotations still leave three files, so the oldest one is dropped each time.
    for (int round = 0; round < 4; ++round)
    {
        fillTo (current, limit);
        writeLog (message);
        EXPECT_EQ (logFileNames(), juce::StringArray ({ "tarvo.1.log", "tarvo.2.log", "tarvo.log" }));
    }
}

// A plain file sits where the log folder belongs: writeLog must neither overwrite it nor create
// tarvo.log.
TEST (LogWriter, AFolderThatCannotBeCreatedLosesTheLineQuietly)
{
    ScopedHome scoped ("log-blocked");
    const auto blocker = logFolder();
    ASSERT_TRUE (blocker.getParentDirectory().createDirectory());
    ASSERT_TRUE (blocker.replaceWithText ("a file where the log folder belongs"));

    writeLog ("nowhere to go");

    EXPECT_EQ (blocker.loadFileAsString(), "a file where the log folder belongs");
    EXPECT_FALSE (logFile().exists());
}

// The home prefix is matched without regard to case, and a sibling such as home-other is not
// treated as inside home. Backslash and mixed separators are split as well. No shown result may
// contain the home path.
TEST (DisplayPath, UserFoldersBecomePlaceholdersAndOtherPathsShowOnlyTheirLastElement)
{
    const auto home = currentHome().getFullPathName();
    const struct
    {
        juce::String path;
        juce::String shown;
    } cases[] = {
        { home + "/.config/Halvik DSP/TARVO-20/settings.xml", "%APPDATA%/Halvik DSP/TARVO-20/settings.xml" },
        { home + "/.config", "%APPDATA%" },
        { home + "/Documents/Halvik DSP/TARVO-20/Presets/Vox 1.tarvo20", "%USERPROFILE%\\Documents/Halvik DSP/TARVO-20/Presets/Vox 1.tarvo20" },
        { home + "/Music/take.wav", "%USERPROFILE%/Music/take.wav" },
        { home.toUpperCase() + "/Music/take.wav", "%USERPROFILE%/Music/take.wav" },
        { home, "%USERPROFILE%" },
        { home + "-other/notes.txt", "notes.txt" },
        { "/opt/audio/x.wav", "x.wav" },
        { "D:\\Audio\\x.wav", "x.wav" },
        { "C:/Users/user1/Mixed\\x.wav", "x.wav" },
        { "x.wav", "x.wav" },
        { "", "" },
    };
    for (const auto& c : cases)
    {
        const auto shown = displayPath (c.path);
        EXPECT_EQ (shown, c.shown) << c.path;
        EXPECT_FALSE (shown.containsIgnoreCase (home)) << c.path;
    }
}
} // namespace tarvo::test
