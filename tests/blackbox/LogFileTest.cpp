#include "tests/support/PluginFixture.h"

#include <cstdlib>
#include <regex>

namespace tarvo::test
{
namespace
{
// The plug-in runs in this process, so it writes into this test process's temporary HOME.
juce::File logsFolder()
{
    return juce::File (juce::String (std::getenv ("HOME"))).getChildFile (".config/Halvik DSP/TARVO-20/logs");
}

juce::StringArray logLines()
{
    juce::StringArray lines;
    logsFolder().getChildFile ("tarvo.log").readLines (lines);
    lines.removeEmptyStrings();
    return lines;
}
} // namespace

class LogFile : public EachFormat {};

// The load line names the host as it says it is (VST3: its application contexts' getName; CLAP:
// clap_host::name), whatever the test's executable is called.
TEST_P (LogFile, PreparingWritesThePrepareAndLoadLinesNamingTheFormatAndTheHost)
{
    // Where the test gives no name the test host says its own: JUCE's VST3 hosting the program's
    // file name, our CLAP host "tarvo-host".
    const auto ownName = GetParam() == Format::vst3
                             ? juce::File::getSpecialLocation (juce::File::currentApplicationFile).getFileNameWithoutExtension()
                             : juce::String ("tarvo-host");
    const juce::String namesSaid[] { {}, "Ardour", "Mixbus32C 10.0", juce::CharPointer_UTF8 ("Studio \xc3\x98st \xe2\x99\xaa") };
    for (const auto& said : namesSaid)
    {
        SCOPED_TRACE (said.toStdString());
        plugin = loadBuilt (GetParam(), said);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->setLayout ({ 1, 2, 0 }));
        const auto before = logLines().size();
        ASSERT_TRUE (plugin->prepare (48000.0, 512, false));

        const auto lines = logLines();
        ASSERT_EQ (lines.size(), before + 2) << lines.joinIntoString ("\n");
        const auto stamp = std::string (R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )");
        EXPECT_TRUE (std::regex_match (lines[before].toStdString(),
                                       std::regex (stamp + "prepare: 48000 Hz, buffer 512, latency \\d+ samples, 1 in / 2 out")))
            << lines[before];
        const auto load = std::string ("load: TARVO-20 1\\.0\\.7 ") + formatName (GetParam()) + ", host .+, .+ 64-bit";
        EXPECT_TRUE (std::regex_match (lines[before + 1].toStdString(), std::regex (stamp + load))) << lines[before + 1];
        const auto named = said.isNotEmpty() ? said : ownName;
        EXPECT_TRUE (lines[before + 1].contains (juce::String (formatName (GetParam())) + ", host " + named + ", "))
            << lines[before + 1];
    }
}

TEST_P (LogFile, APluginWhoseLogFolderCannotBeCreatedStillPlays)
{
    const auto logs = logsFolder();
    const auto parked = logs.getSiblingFile ("logs-parked");
    parked.deleteRecursively();
    ASSERT_TRUE (! logs.exists() || logs.moveFileTo (parked));
    ASSERT_TRUE (logs.getParentDirectory().createDirectory());
    ASSERT_TRUE (logs.replaceWithText ("not a folder"));

    const auto input = host::makeDefaultSignal (48000.0, 0.25);
    const auto output = host::render (*plugin, input, nullptr, {});
    EXPECT_EQ (output.getNumSamples(), input.getNumSamples());
    EXPECT_GT (output.getMagnitude (0, 0, output.getNumSamples()), 0.01f);
    EXPECT_EQ (logs.loadFileAsString(), "not a folder");

    logs.deleteFile();
    if (parked.exists())
        parked.moveFileTo (logs);
}

TARVO_FOR_EACH_FORMAT (LogFile);
} // namespace tarvo::test
