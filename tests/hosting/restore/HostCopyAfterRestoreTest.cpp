// Hosts that keep their own copy of every parameter value, renewed only by their own writes, the
// values the plug-in reports and the re-reads the plug-in asks for, run a common validator's state
// check: every restore must leave each host's copy equal to the plug-in's values, and a restore is
// no edit: the plug-in reports no value and no gesture for it, but tells the host to read every
// value again. The plug-in's timer ticks fall between the steps.
//
// The hosts: JUCE's own VST3 hosting code, the CLAP test host, and a VST3 host of the test's own
// that talks to the plug-in's component and controller directly: with no run loop and no editor
// (the plug-in's calls come from its own thread), with its run loop offered in its application
// context, and with the editor open (its frame offers the run loop), giving the controller the
// state too or not.
#include "base/LogWriter.h"
#include "base/SettingsStore.h"
#include "tests/support/EventWait.h"
#include "presets/FactoryPreset.h"
#include "tests/support/HostStateDocument.h"
#include "tests/support/MessageQueue.h"
#include "tools/host/ForeignWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/ParameterDirectory.h"
#include "tools/host/RecordingVst3Host.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
constexpr int seeds = 20;
constexpr float validatorTolerance = 0.1f; // normalised, as the validator allows

// What the test asks of a host: its parameters by the processor's ids, normalised values.
class HostUnderTest
{
public:
    virtual ~HostUnderTest() = default;
    virtual std::vector<juce::String> automatable() = 0;
    virtual void set (const juce::String& id, float normalised) = 0;
    virtual float held (const juce::String& id) = 0;
    virtual juce::MemoryBlock getState() = 0;
    virtual void setState (const juce::MemoryBlock&) = 0;
    virtual void pump (int milliseconds) = 0;
    // Chooses a program as a host does.
    virtual void chooseProgram (int program) = 0;
    // What the plug-in told the host since the last call, one line each ("begin input", "value
    // input", "restart values").
    virtual juce::StringArray takeReports() = 0;
    // The processor's own document in the host's state.
    virtual std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock&) = 0;
    // The host's state with the bytes the component gets replaced by these.
    virtual juce::MemoryBlock withComponentBytes (const juce::MemoryBlock& state, const juce::MemoryBlock& bytes) = 0;
};

// The parameters the plug-in's own link steps write (Dual Unit releasing Unit Link and seeding
// unit 2, Stereo Edit splitting the sides).
bool writtenByALinkStep (const juce::String& id)
{
    static const juce::StringArray written {
        "unitLink", "input2", "output2", "attack2", "release2", "scHpf2", "unit2Ratio1", "unit2Ratio2", "unit2Ratio3",
        "unit2Ratio4", "stereoMode", "stereoSplit", "sideInput", "sideOutput", "sideAttack", "sideRelease", "sideRatio1",
        "sideRatio2", "sideRatio3", "sideRatio4", "sideMix", "side2Input", "side2Output", "side2Attack", "side2Release",
        "side2Ratio1", "side2Ratio2", "side2Ratio3", "side2Ratio4"
    };
    return written.contains (id);
}

// JUCE's VST3 hosting code or the CLAP test host, through the tools' own host interface, with no
// editor open: the plug-in's timer runs on a thread of its own, and its edits in reply to the
// host's writes (its parameter links) may come at any moment, also while a restore is under way.
// They report the plug-in's gestures, and (CLAP) its values; JUCE's VST3 host tells a value the
// plug-in reports from one it reads again on a restart to no listener, so its values are left out.
// JUCE's VST3 host takes the plug-in's own edits at once on the plug-in's thread: a link step that
// the host's writes before a restore asked for may reach it while the restore is under way, so a
// gesture of a parameter a link step writes that comes on the plug-in's thread is left out. Any
// other gesture counts, wherever it comes from (a restore or a program sent as gestures would
// bring those of unit 1 too).
class ToolHost final : public HostUnderTest
{
public:
    explicit ToolHost (tarvo::test::Format f) : format (f), plugin (tarvo::test::loadBuilt (f)) {}

    bool loaded() const { return plugin != nullptr; }

    std::vector<juce::String> automatable() override
    {
        std::vector<juce::String> ids;
        for (const auto& p : plugin->parameters())
            if (p.automatable)
                ids.push_back (p.id);
        return ids;
    }
    void set (const juce::String& id, float normalised) override
    {
        plugin->setParameter (id, tarvo::host::plainFromNormalised (id, normalised));
    }
    float held (const juce::String& id) override { return tarvo::host::normalisedFromPlain (id, plugin->heldValue (id)); }
    juce::MemoryBlock getState() override { return plugin->getState(); }
    void setState (const juce::MemoryBlock& state) override { plugin->setState (state); }
    void pump (int milliseconds) override { plugin->pumpMessages (milliseconds); }
    void chooseProgram (int program) override { plugin->setProgram (program); }
    juce::StringArray takeReports() override
    {
        juce::StringArray reports;
        for (const auto& edit : plugin->takeParameterEdits())
        {
            using Kind = tarvo::host::ParameterEdit::Kind;
            if (format == tarvo::test::Format::vst3
                && (edit.kind == Kind::value || (! edit.onHostThread && writtenByALinkStep (edit.id))))
                continue;
            reports.add (juce::String (edit.kind == Kind::beginGesture ? "begin " : edit.kind == Kind::endGesture ? "end " : "value ")
                         + edit.id);
        }
        return reports;
    }
    std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& state) override
    {
        return tarvo::test::processorDocumentOf (format, state);
    }
    juce::MemoryBlock withComponentBytes (const juce::MemoryBlock& state, const juce::MemoryBlock& bytes) override
    {
        return tarvo::test::withComponentBytes (format, state, bytes);
    }

private:
    tarvo::test::Format format;
    std::unique_ptr<tarvo::host::HostedPlugin> plugin;
};

// A VST3 host of the test's own (tools/host/RecordingVst3Host.h): its copy of the values is renewed
// from its own writes, the plug-in's performEdit and a re-read on restartComponent
// (kParamValuesChanged), as most DAWs do. Without a run loop it takes the plug-in's own edits on
// the plug-in's thread, as JUCE's host does, and a link step's may come while a restore is under
// way: they are left out as there.
class OwnVst3Host final : public HostUnderTest
{
public:
    enum class Shows { nothing, theEditor };

    OwnVst3Host (tarvo::host::RecordingVst3Host::RunLoop runLoop, Shows shows, bool giveControllerTheState)
        : alsoController (giveControllerTheState)
    {
        juce::String error;
        plugin = tarvo::host::RecordingVst3Host::load (tarvo::host::builtVst3(), runLoop, error);
        if (plugin != nullptr && shows == Shows::theEditor)
        {
            window = std::make_unique<tarvo::host::ForeignWindow> (900, 405);
            if (! plugin->openEditor (window->id()))
                plugin.reset();
        }
        if (plugin == nullptr)
            return;
        ids = plugin->parameterIds (true);
    }

    ~OwnVst3Host() override
    {
        if (plugin != nullptr)
            plugin->closeEditor();
    }

    bool loaded() const { return plugin != nullptr; }

    std::vector<juce::String> automatable() override { return ids; }
    void set (const juce::String& id, float normalised) override { plugin->setValue (id, normalised); }
    float held (const juce::String& id) override { return (float) plugin->heldValue (id); }
    juce::MemoryBlock getState() override { return plugin->getState(); }
    void setState (const juce::MemoryBlock& state) override { plugin->setState (state, alsoController); }
    void pump (int milliseconds) override
    {
        const auto until = juce::Time::getMillisecondCounterHiRes() + milliseconds;
        do
            plugin->turn();
        while (juce::Time::getMillisecondCounterHiRes() < until);
    }
    void chooseProgram (int program) override { plugin->chooseProgram (program); }
    juce::StringArray takeReports() override
    {
        static const char* names[] { "begin", "value", "end", "restart", "dirty" };
        using Kind = tarvo::host::RecordingVst3Host::Call::Kind;
        juce::StringArray reports;
        for (const auto& call : plugin->takeCalls())
            if (call.kind == Kind::restart || call.kind == Kind::setDirty || call.onHostThread
                || ! writtenByALinkStep (tarvo::host::parameterIdFor (call.id)))
                reports.add (call.kind == Kind::restart
                             ? ((call.flags & 4) != 0 ? juce::String ("restart values") : "restart " + juce::String (call.flags))
                             : juce::String (names[(int) call.kind]) + " " + tarvo::host::parameterIdFor (call.id));
        return reports;
    }
    std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& state) override
    {
        return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    }
    juce::MemoryBlock withComponentBytes (const juce::MemoryBlock&, const juce::MemoryBlock& bytes) override { return bytes; }

private:
    const bool alsoController;
    std::unique_ptr<tarvo::host::ForeignWindow> window;
    std::unique_ptr<tarvo::host::RecordingVst3Host> plugin;
    std::vector<juce::String> ids;
};

enum class Host
{
    juceVst3,
    clap,
    ownVst3Headless,
    ownVst3HeadlessWithRunLoopComponentStateOnly,
    ownVst3EditorOpenComponentStateOnly,
    ownVst3EditorOpenWithControllerState
};

std::string hostName (const testing::TestParamInfo<Host>& info)
{
    switch (info.param)
    {
        case Host::juceVst3: return "JuceVst3Host";
        case Host::clap: return "ClapHost";
        case Host::ownVst3Headless: return "OwnVst3HostHeadless";
        case Host::ownVst3HeadlessWithRunLoopComponentStateOnly: return "OwnVst3HostHeadlessWithRunLoopComponentStateOnly";
        case Host::ownVst3EditorOpenComponentStateOnly: return "OwnVst3HostEditorOpenComponentStateOnly";
        case Host::ownVst3EditorOpenWithControllerState: return "OwnVst3HostEditorOpenWithControllerState";
    }
    return {};
}

class HostCopyAfterRestore : public testing::TestWithParam<Host>
{
protected:
    void SetUp() override
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        using RunLoop = tarvo::host::RecordingVst3Host::RunLoop;
        using Shows = OwnVst3Host::Shows;
        switch (GetParam())
        {
            case Host::juceVst3: host = loadedOrNull<ToolHost> (tarvo::test::Format::vst3); break;
            case Host::clap: host = loadedOrNull<ToolHost> (tarvo::test::Format::clap); break;
            case Host::ownVst3Headless: host = loadedOrNull<OwnVst3Host> (RunLoop::none, Shows::nothing, true); break;
            case Host::ownVst3HeadlessWithRunLoopComponentStateOnly:
                host = loadedOrNull<OwnVst3Host> (RunLoop::applicationContext, Shows::nothing, false);
                break;
            case Host::ownVst3EditorOpenComponentStateOnly: host = loadedOrNull<OwnVst3Host> (RunLoop::none, Shows::theEditor, false); break;
            case Host::ownVst3EditorOpenWithControllerState: host = loadedOrNull<OwnVst3Host> (RunLoop::none, Shows::theEditor, true); break;
        }
        ASSERT_NE (host, nullptr);
    }

    template <typename Kind, typename... Arguments>
    static std::unique_ptr<HostUnderTest> loadedOrNull (Arguments... arguments)
    {
        auto made = std::make_unique<Kind> (arguments...);
        return made->loaded() ? std::move (made) : nullptr;
    }

    // The validator runs the loop between its steps: lets a share of the plug-in's 33 ms timer
    // ticks fall at varying points of the sequence.
    void betweenSteps (juce::Random& random) { host->pump (random.nextInt (40)); }

    // Names every parameter whose held value is not the one in the plug-in's own state document.
    std::string heldAgainstPlugin()
    {
        std::map<juce::String, float> document;
        if (const auto xml = host->documentOf (host->getState()))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                document[param->getStringAttribute ("id")] = tarvo::host::normalisedFromPlain (
                    param->getStringAttribute ("id"), static_cast<float> (param->getDoubleAttribute ("value")));
        juce::StringArray wrong;
        for (const auto& id : host->automatable())
        {
            const auto found = document.find (id);
            if (found == document.end() || ! (std::abs (host->held (id) - found->second) <= 1.0e-4f))
                wrong.add (id + ": host " + juce::String (host->held (id)) + ", plug-in "
                           + (found == document.end() ? juce::String ("none") : juce::String (found->second)));
        }
        return wrong.joinIntoString (", ").toStdString();
    }

    // A restore, and the host's copy once the plug-in has told it what the restore changed: at
    // once, or after the message loop's turn that brings the host's re-read.
    std::string restoreAndCompare (const juce::MemoryBlock& state)
    {
        host->setState (state);
        tarvo::test::waitFor ([this] { return heldAgainstPlugin().empty(); }, [this] { host->pump (1); });
        return heldAgainstPlugin();
    }

    // What the plug-in reported for a restore, the re-read it asked for left out. The host's loop
    // turns once first: what the plug-in queued for the host (CLAP: until a flush) arrives there.
    juce::StringArray editsReported()
    {
        host->pump (1);
        auto reports = takeReports();
        reports.removeString ("restart values");
        return reports;
    }

    // The host's reports since the last call, but for the end of a gesture that an earlier call
    // saw begin: the plug-in ends every gesture the host saw begin, also after a restore (a CLAP
    // host can take a link step's begin with one process call and its end with the next).
    juce::StringArray takeReports()
    {
        const auto openBefore = openAtTheHost;
        juce::StringArray reports;
        for (const auto& report : host->takeReports())
        {
            const auto id = report.fromFirstOccurrenceOf (" ", false, false);
            if (report.startsWith ("begin "))
                openAtTheHost.addIfNotAlreadyThere (id);
            if (report.startsWith ("end "))
            {
                openAtTheHost.removeString (id);
                if (openBefore.contains (id))
                    continue;
            }
            reports.add (report);
        }
        return reports;
    }

    std::unique_ptr<HostUnderTest> host;
    juce::StringArray openAtTheHost; // gestures begun and not yet ended, as reported so far
};

TEST_P (HostCopyAfterRestore, AValidatorFindsEveryValueBackAfterEachRestoreAndNoEdit)
{
    const auto ids = host->automatable();
    ASSERT_FALSE (ids.empty());

    for (int seed = 1; seed <= seeds; ++seed)
    {
        juce::Random random (seed);
        const auto saved = host->getState();

        for (const auto& id : ids)
            host->set (id, random.nextFloat());
        betweenSteps (random);
        takeReports();
        ASSERT_EQ (restoreAndCompare (saved), "") << "seed " << seed << ", first restore";
        ASSERT_EQ (editsReported().joinIntoString (", "), "") << "seed " << seed << ", first restore";

        for (const auto& id : ids)
        {
            const auto before = host->held (id);
            host->set (id, random.nextFloat());
            takeReports();
            ASSERT_EQ (restoreAndCompare (saved), "") << "seed " << seed << ", after " << id;
            ASSERT_NEAR (host->held (id), before, validatorTolerance) << id << " not restored, seed " << seed;
            ASSERT_EQ (editsReported().joinIntoString (", "), "") << "seed " << seed << ", after " << id;
            betweenSteps (random);
        }
    }
}

// A state the plug-in cannot read changes nothing, and the host hears nothing of it.
TEST_P (HostCopyAfterRestore, AStateThatCannotBeReadTellsTheHostNothing)
{
    const auto before = host->getState();
    takeReports();

    juce::MemoryBlock garbage;
    garbage.append ("not a state at all", 18);
    host->setState (host->withComponentBytes (before, garbage));
    ASSERT_TRUE (tarvo::test::drainPostedMessages());
    host->pump (1); // a host's next call on its thread, where calls waiting for it would arrive

    juce::StringArray log;
    tarvo::logFile().readLines (log);
    log.removeEmptyStrings();
    EXPECT_TRUE (log[log.size() - 1].endsWith ("state: could not read a saved state (18 bytes): kept the current settings"))
        << "the bytes never reached the plug-in: " << log[log.size() - 1];

    EXPECT_EQ (takeReports().joinIntoString (", "), "");
    EXPECT_EQ (heldAgainstPlugin(), "");
    const auto after = host->getState();
    EXPECT_EQ (host->documentOf (after)->toString(), host->documentOf (before)->toString());
}

// A program the host chooses is no edit either: the host reads the program's values back. VST3
// hosts only: CLAP has no programs.
class HostProgram : public HostCopyAfterRestore {};

TEST_P (HostProgram, IsNoEditAndTheHostReadsItsValuesBack)
{
    constexpr int program = 5; // a factory preset (0 is "Default")
    takeReports();
    host->chooseProgram (program);
    const auto presetName = juce::String (tarvo::factoryPresets()[program - 1].name);
    const auto loaded = [&]
    {
        const auto document = host->documentOf (host->getState());
        return document != nullptr && document->getStringAttribute ("presetName") == presetName;
    };
    ASSERT_TRUE (tarvo::test::waitFor (loaded, [this] { host->pump (1); })) << "the program was not loaded";
    tarvo::test::waitFor ([this] { return heldAgainstPlugin().empty(); }, [this] { host->pump (1); });
    EXPECT_EQ (heldAgainstPlugin(), "");
    EXPECT_EQ (editsReported().joinIntoString (", "), "");
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostCopyAfterRestore,
                          testing::Values (Host::juceVst3, Host::clap, Host::ownVst3Headless,
                                           Host::ownVst3HeadlessWithRunLoopComponentStateOnly,
                                           Host::ownVst3EditorOpenComponentStateOnly, Host::ownVst3EditorOpenWithControllerState),
                          hostName);
INSTANTIATE_TEST_SUITE_P (Vst3Hosts, HostProgram,
                          testing::Values (Host::juceVst3, Host::ownVst3Headless, Host::ownVst3HeadlessWithRunLoopComponentStateOnly,
                                           Host::ownVst3EditorOpenComponentStateOnly, Host::ownVst3EditorOpenWithControllerState),
                          hostName);
} // namespace
