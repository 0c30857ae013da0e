/*
 * Tests the plain-text support report and the log lines built from an InstanceDescription.
 * describeInstance reads a processor into a description, and systemInfoText formats the
 * description as nine newline-separated lines. prepareLogLine and loadLogLine give one-line
 * summaries of the same data. Cases cover an unprepared and a prepared processor, clamping of the
 * oversampling and tolerance choices, zero-padded serials, and how the wrapper type maps to a
 * format name. They also cover which host name is reported when the wrapper passes several, an
 * empty one or none.
 */
#include "processor/PreparationLog.h"
#include "base/SystemInfo.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ScopedHome.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace tarvo::test
{
namespace
{
juce::StringArray reportLines (const InstanceDescription& d)
{
    // Newline is the only separator and there are no quote characters, so each report line becomes
    // one array entry.
    return juce::StringArray::fromTokens (systemInfoText (d), "\n", "");
}

bool matches (const juce::String& text, const char* pattern)
{
    // regex_match succeeds only when the whole line matches the pattern, not just a part of it.
    return std::regex_match (text.toStdString(), std::regex (pattern));
}
} // namespace

TEST (SystemInfo, AFreshInstanceReportsEveryFieldWithoutTheUsersFolders)
{
    TarvoProcessor processor;
    auto d = describeInstance (processor);
    // The serial 412 appears as "#0412" in the unit line: serials are zero-padded to four digits.
    d.unitSerial = 412;
    d.voicing = 5;
    const auto text = systemInfoText (d);
    const auto lines = reportLines (d);

    ASSERT_EQ (lines.size(), 9) << text;
    EXPECT_FALSE (text.endsWithChar ('\n'));
    // The build stamp is matched loosely: a three-letter month, a day of one or two digits padded
    // with a space, and a four-digit year. This keeps the test valid on any build date.
    EXPECT_TRUE (matches (lines[0], R"(TARVO-20 1\.0\.7 \(CLAP, 64-bit, built [A-Z][a-z]{2} [ 1-3]\d \d{4}\))")) << lines[0];
    EXPECT_TRUE (lines[1].startsWith ("Host: ") && lines[1].length() > 6) << lines[1];
    EXPECT_TRUE (matches (lines[2], "OS: .+ 64-bit")) << lines[2];
    EXPECT_TRUE (matches (lines[3], R"(CPU: .*, \d+ cores / \d+ threads(, AVX2)?; RAM \d+\.\d GB)")) << lines[3];
    // The AVX2 suffix depends on the machine running the test, so it must appear exactly when JUCE
    // reports AVX2.
    EXPECT_EQ (lines[3].contains (", AVX2;"), juce::SystemStats::hasAVX2());
    // An unprepared processor has no rate, so the audio line says "not playing" with a zero buffer
    // and zero latency.
    EXPECT_EQ (lines[4], "Audio: not playing, buffer 0, latency 0 samples, OS 2x");
    EXPECT_EQ (lines[5], "Layout: 2 in / 2 out, sidechain off");
    EXPECT_EQ (lines[6], "Unit: #0412, tolerance Light, voicing 5");
    // Folders are shown with an environment placeholder instead of the expanded path. The last
    // check confirms that the current home directory never appears in the text.
    EXPECT_EQ (lines[7], "Settings: %APPDATA%/Halvik DSP/TARVO-20");
    EXPECT_EQ (lines[8], "Log: %APPDATA%/Halvik DSP/TARVO-20/logs/tarvo.log");
    EXPECT_FALSE (text.contains (currentHome().getFullPathName()));
}

TEST (SystemInfo, APreparedInstanceReportsItsAudioSetUpAndSideChain)
{
    TarvoProcessor processor;
    auto layout = processor.getBusesLayout();
    // Bus 0 is the main input and bus 1 the sidechain. With both mono, the report shows "1 in" and
    // "sidechain on".
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::mono();
    layout.inputBuses.getReference (1) = juce::AudioChannelSet::mono();
    ASSERT_TRUE (processor.setBusesLayout (layout));
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    // 96 samples at 48000 Hz is 0.002 s, printed as "2.00 ms". The non-realtime flag adds "offline
    // render".
    processor.setLatencySamples (96);
    processor.setNonRealtime (true);

    const auto lines = reportLines (describeInstance (processor));
    EXPECT_EQ (lines[4], "Audio: 48000 Hz, buffer 512, latency 96 samples (2.00 ms), OS 2x, offline render");
    EXPECT_EQ (lines[5], "Layout: 1 in / 2 out, sidechain on");
}

TEST (SystemInfo, ChoicesAreClampedAndSerialsPadded)
{
    // Traced from the cases, the oversampling choices 0, 1 and 2 read 1x, 2x and 4x. Out-of-range
    // values clamp: 7 gives 4x and -1 gives 1x, while 1.4 gives 2x. Tolerance 0, 1 and 2 read Off,
    // Light and Vintage, with 2.6 and -3 clamped to the ends. Serial 2020 is shown as 1967.
    const struct
    {
        float os, tolerance;
        int serial, voicing;
        const char* osText;
        const char* unitLine;
    } cases[] = {
        { 0.0f, 0.0f, 412, 5, "OS 1x", "Unit: #0412, tolerance Off, voicing 5" },
        { 1.4f, 1.0f, 7, 1, "OS 2x", "Unit: #0007, tolerance Light, voicing 1" },
        { 2.0f, 2.0f, 9999, 3, "OS 4x", "Unit: #9999, tolerance Vintage, voicing 3" },
        { 7.0f, 2.6f, 2020, 5, "OS 4x", "Unit: #1967, tolerance Vintage, voicing 5" },
        { -1.0f, -3.0f, 1967, 5, "OS 1x", "Unit: #1967, tolerance Off, voicing 5" },
    };
    for (const auto& c : cases)
    {
        InstanceDescription d;
        d.wrapperName = "VST3";
        d.oversampling = c.os;
        d.tolerance = c.tolerance;
        d.unitSerial = c.serial;
        d.voicing = c.voicing;
        const auto lines = reportLines (d);
        // The wrapperName set on the description is what the first line names as the format.
        EXPECT_TRUE (lines[0].startsWith ("TARVO-20 1.0.7 (VST3, 64-bit, built "));
        EXPECT_TRUE (lines[4].endsWith (c.osText)) << lines[4];
        EXPECT_EQ (lines[6], c.unitLine);
    }
}

TEST (SystemInfo, FormatNamesAndPreparationLines)
{
    EXPECT_EQ (wrapperName (juce::AudioProcessor::wrapperType_VST3), "VST3");
    // The undefined wrapper type is reported as CLAP, the type the test further down expects from
    // the CLAP adapter.
    EXPECT_EQ (wrapperName (juce::AudioProcessor::wrapperType_Undefined), "CLAP");

    InstanceDescription d;
    d.sampleRate = 48000.0;
    d.blockSize = 512;
    d.inputChannels = 1;
    d.outputChannels = 2;
    // With no offline flag, the line ends after the channel counts. Setting offline appends ",
    // offline" here, not the report's "offline render".
    EXPECT_EQ (prepareLogLine (d), "prepare: 48000 Hz, buffer 512, latency 0 samples, 1 in / 2 out");
    d.sampleRate = 44100.0;
    d.latencySamples = 64;
    d.offline = true;
    EXPECT_EQ (prepareLogLine (d), "prepare: 44100 Hz, buffer 512, latency 64 samples, 1 in / 2 out, offline");

    d.wrapperName = "VST3";
    d.host = "Ardour 8.12";
    EXPECT_TRUE (matches (loadLogLine (d), "load: TARVO-20 1\\.0\\.7 VST3, host Ardour 8\\.12, .+ 64-bit")) << loadLogLine (d);
}

namespace
{
// A processor made the way a format wrapper makes it: JUCE stamps the wrapper type at construction.
std::unique_ptr<TarvoProcessor> processorLoadedAs (juce::AudioProcessor::WrapperType type)
{
    // setTypeOfNextNewPlugin is static and stamps the next processor constructed. It is reset to
    // undefined right after, so processors built later in the test run are not stamped too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    auto processor = std::make_unique<TarvoProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}
} // namespace

TEST (SupportReport, TheProcessorFillsInItsFormatUnitAndVoicing)
{
    const struct
    {
        juce::AudioProcessor::WrapperType type;
        const char* name;
    } formats[] = { { juce::AudioProcessor::wrapperType_VST3, "VST3" },
                    { juce::AudioProcessor::wrapperType_Undefined, "CLAP" } }; // our CLAP adapter's type

    for (const auto& format : formats)
    {
        SCOPED_TRACE (format.name);
        auto processor = processorLoadedAs (format.type);
        EXPECT_EQ (processor->wrapperName(), format.name);

        // With unitChosen set, the unit line uses the unitSerial parameter (87 appears as
        // "#0087"). Cleared, it uses instanceSerial instead.
        processor->unitChosen = true;
        ASSERT_TRUE (processor->setPlainValue ("unitSerial", 87.0f));
        processor->voicing = 3;
        auto lines = juce::StringArray::fromTokens (processor->systemInfoText(), "\n", "");
        ASSERT_EQ (lines.size(), 9);
        EXPECT_TRUE (lines[0].startsWith ("TARVO-20 1.0.7 (" + juce::String (format.name) + ", 64-bit, built ")) << lines[0];
        EXPECT_EQ (lines[6], "Unit: #0087, tolerance Light, voicing 3");

        // The instance's own serial while no unit is chosen; 2020 is shown as 1967.
        processor->unitChosen = false;
        processor->instanceSerial = 2020;
        processor->voicing = 1;
        lines = juce::StringArray::fromTokens (processor->systemInfoText(), "\n", "");
        EXPECT_EQ (lines[6], "Unit: #1967, tolerance Light, voicing 1");
    }
}

// The report and the load line name the host as the wrapper heard it say it (the first time it
// said it); where it says nothing, as JUCE guesses it from the executable. Ardour and the hosts
// built on its code are known by that name alone (the editor's opening size).
TEST (SupportReport, TheHostIsNamedAsItSaysIt)
{
    // The name JUCE derives from the running executable. It is taken once, as the expected result
    // for the cases where the wrapper gives no usable name.
    const juce::String guessed = juce::PluginHostType().getHostDescription();
    const struct
    {
        std::vector<std::string> said; // in turn, as a wrapper would hand it over
        juce::String named;
        bool ardour;
    } hosts[] = {
        { { "Ardour" }, "Ardour", true },
        { { "MIXBUS32C 10.0" }, "MIXBUS32C 10.0", true },
        { { "Bitwig Studio", "Ardour" }, "Bitwig Studio", false },
        { { "Studio \xc3\x98st \xe2\x99\xaa" }, juce::CharPointer_UTF8 ("Studio \xc3\x98st \xe2\x99\xaa"), false },
        { { "" }, guessed, false },
        { {}, guessed, false },
    };
    // Each case uses a fresh processor, so names from one case never carry into the next. The
    // cases show that the first name said is kept over later ones, and that an empty name or no
    // call at all yields JUCE's guess.
    for (const auto& host : hosts)
    {
        SCOPED_TRACE (host.named.toStdString());
        TarvoProcessor processor;
        for (const auto& name : host.said)
            processor.hostSays (name);
        const auto lines = juce::StringArray::fromTokens (processor.systemInfoText(), "\n", "");
        EXPECT_EQ (lines[1], "Host: " + host.named);
        // The load line must carry the same host name, framed by ", host " and a following ", ".
        EXPECT_TRUE (loadLogLine (describeInstance (processor)).contains (", host " + host.named + ", "));
        EXPECT_EQ (processor.hostIsArdour(), host.ardour);
    }
}
} // namespace tarvo::test
