// Hosts that keep their own copy of every parameter value, renewed only by their own writes, the
// values the plug-in reports and the re-reads the plug-in asks for, run a common validator's state
// check: every restore must leave each host's copy equal to the plug-in's values, and a restore is
// no edit: the plug-in reports no value and no gesture for it, but tells the host to read every
// value again. The plug-in's timer ticks fall between the steps.
//
// The hosts: JUCE's own VST3 hosting code, the CLAP test host, and a VST3 host of the test's own
// that talks to the plug-in's component and controller directly (its editor open, so that its
// thread is the plug-in's message thread), with and without giving the controller the state too.
#include "base/SettingsStore.h"
#include "tests/support/EventWait.h"
#include "presets/FactoryPreset.h"
#include "tests/support/HostStateDocument.h"
#include "tests/support/MessageQueue.h"
#include "tools/host/ForeignWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/ParameterDirectory.h"
#include "tools/host/Vst3EmbeddedView.h"

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace Steinberg;

constexpr int seeds = 20;
constexpr float validatorTolerance = 0.1f; // normalised, as the validator allows

// A state as a host keeps it between calls: a byte stream over a memory block.
class StateStream final : public IBStream
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, IBStream::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = this, kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API read (void* buffer, int32 numBytes, int32* numBytesRead) override
    {
        const auto n = (int32) std::min<int64> (numBytes, (int64) bytes.getSize() - position);
        if (n > 0)
            std::memcpy (buffer, static_cast<const char*> (bytes.getData()) + position, (size_t) n);
        position += std::max (n, 0);
        if (numBytesRead != nullptr)
            *numBytesRead = std::max (n, 0);
        return kResultOk;
    }
    tresult PLUGIN_API write (void* buffer, int32 numBytes, int32* numBytesWritten) override
    {
        bytes.insert (buffer, (size_t) numBytes, (size_t) position);
        position += numBytes;
        if (numBytesWritten != nullptr)
            *numBytesWritten = numBytes;
        return kResultOk;
    }
    tresult PLUGIN_API seek (int64 pos, int32 mode, int64* result) override
    {
        position = mode == kIBSeekSet ? pos : mode == kIBSeekCur ? position + pos : (int64) bytes.getSize() + pos;
        if (result != nullptr)
            *result = position;
        return kResultOk;
    }
    tresult PLUGIN_API tell (int64* pos) override
    {
        *pos = position;
        return kResultOk;
    }

    juce::MemoryBlock bytes;
    int64 position = 0;
};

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
};

// JUCE's VST3 hosting code or the CLAP test host, through the tools' own host interface, with no
// editor open: the plug-in's timer runs on a thread of its own, and its edits in reply to the
// host's writes (its parameter links) may come at any moment, also while a restore is under way.
// Only a host on the plug-in's message thread can tell what a restore reported, so these report
// nothing.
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
    juce::StringArray takeReports() override { return {}; }
    std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& state) override
    {
        return tarvo::test::processorDocumentOf (format, state);
    }

private:
    tarvo::test::Format format;
    std::unique_ptr<tarvo::host::HostedPlugin> plugin;
};

// A VST3 host of the test's own: its copy of the values is renewed from its own writes, the
// plug-in's performEdit and a re-read on restartComponent (kParamValuesChanged), as hosts built on
// newer JUCE versions do. Its thread is the plug-in's message thread: the editor's view took the
// host's run loop.
class RawVst3Host final : public HostUnderTest, public Vst::IComponentHandler
{
public:
    explicit RawVst3Host (bool giveControllerTheState) : alsoController (giveControllerTheState)
    {
        juce::String error;
        plugin = tarvo::host::loadPlugin (tarvo::host::builtVst3(), error);
        auto* c = plugin != nullptr ? plugin->vst3Component() : nullptr;
        if (c == nullptr)
            return;
        window = std::make_unique<tarvo::host::ForeignWindow> (900, 405);
        view = tarvo::host::Vst3EmbeddedView::open (tarvo::host::builtVst3(), *c, window->id(),
                                                    [this] (int w, int h) { window->resize (w, h); });
        if (view == nullptr)
            return;
        component = c;
        controller = &view->controller();
        // The component answers to one controller: ours instead of the loading host's.
        FUnknownPtr<Vst::IConnectionPoint> componentPoint (component), controllerPoint (controller);
        componentPoint->disconnect (nullptr);
        componentPoint->connect (controllerPoint);
        controller->setComponentHandler (this);
        for (int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Vst::ParameterInfo info;
            if (controller->getParameterInfo (i, info) != kResultOk)
                continue;
            if ((info.flags & Vst::ParameterInfo::kIsProgramChange) != 0)
                program = info;
            else if ((info.flags & Vst::ParameterInfo::kCanAutomate) != 0 && tarvo::host::parameterIdFor (info.id).isNotEmpty())
                ids.push_back (info.id); // not the bypass
        }
        rereadAll();
    }

    ~RawVst3Host() override
    {
        if (controller != nullptr)
            controller->setComponentHandler (nullptr);
        view.reset();
    }

    bool loaded() const { return controller != nullptr; }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = this, kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API beginEdit (Vst::ParamID id) override { return report ("begin", id); }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        copy[id] = value;
        return report ("value", id);
    }
    tresult PLUGIN_API endEdit (Vst::ParamID id) override { return report ("end", id); }
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        if ((flags & Vst::kParamValuesChanged) != 0)
        {
            reports.add ("restart values");
            rereadAll();
        }
        return kResultOk;
    }

    std::vector<juce::String> automatable() override
    {
        std::vector<juce::String> names;
        for (const auto id : ids)
            names.push_back (tarvo::host::parameterIdFor (id));
        return names;
    }
    void set (const juce::String& name, float normalised) override
    {
        const auto id = tarvo::numericParameterId (name);
        copy[id] = normalised;
        controller->setParamNormalized (id, normalised);
    }
    float held (const juce::String& name) override { return (float) copy[tarvo::numericParameterId (name)]; }

    juce::MemoryBlock getState() override
    {
        StateStream stream;
        component->getState (&stream);
        return stream.bytes;
    }

    // The component first, then (as most hosts do) the controller from the same bytes.
    void setState (const juce::MemoryBlock& state) override
    {
        StateStream stream;
        stream.bytes = state;
        component->setState (&stream);
        stream.position = 0;
        if (alsoController)
            controller->setComponentState (&stream);
    }

    void pump (int milliseconds) override { plugin->pumpMessages (milliseconds); }
    // Through the program-change parameter, as a host's program menu does.
    void chooseProgram (int index) override
    {
        controller->setParamNormalized (program.id, (double) index / (double) juce::jmax (1, program.stepCount));
    }
    juce::StringArray takeReports() override { return std::exchange (reports, {}); }
    std::unique_ptr<juce::XmlElement> documentOf (const juce::MemoryBlock& state) override
    {
        return juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    }

private:
    tresult report (const char* what, Vst::ParamID id)
    {
        reports.add (juce::String (what) + " " + tarvo::host::parameterIdFor (id));
        return kResultOk;
    }

    void rereadAll()
    {
        for (const auto id : ids)
            copy[id] = controller->getParamNormalized (id);
    }

    bool alsoController;
    std::unique_ptr<tarvo::host::HostedPlugin> plugin;
    std::unique_ptr<tarvo::host::ForeignWindow> window;
    std::unique_ptr<tarvo::host::Vst3EmbeddedView> view;
    Vst::IComponent* component = nullptr;
    Vst::IEditController* controller = nullptr;
    std::vector<Vst::ParamID> ids;
    Vst::ParameterInfo program {};
    std::map<Vst::ParamID, double> copy; // the host's own values
    juce::StringArray reports;
};

enum class Host { juceVst3, clap, ownVst3ComponentStateOnly, ownVst3WithControllerState };

std::string hostName (const testing::TestParamInfo<Host>& info)
{
    switch (info.param)
    {
        case Host::juceVst3: return "JuceVst3Host";
        case Host::clap: return "ClapHost";
        case Host::ownVst3ComponentStateOnly: return "OwnVst3HostComponentStateOnly";
        case Host::ownVst3WithControllerState: return "OwnVst3HostWithControllerState";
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
        switch (GetParam())
        {
            case Host::juceVst3: host = loadedOrNull<ToolHost> (tarvo::test::Format::vst3); break;
            case Host::clap: host = loadedOrNull<ToolHost> (tarvo::test::Format::clap); break;
            case Host::ownVst3ComponentStateOnly: host = loadedOrNull<RawVst3Host> (false); break;
            case Host::ownVst3WithControllerState: host = loadedOrNull<RawVst3Host> (true); break;
        }
        ASSERT_NE (host, nullptr);
    }

    template <typename Kind, typename Argument>
    static std::unique_ptr<HostUnderTest> loadedOrNull (Argument argument)
    {
        auto made = std::make_unique<Kind> (argument);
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

    // A restore, and the host's copy once the plug-in has told it what the restore changed: at once,
    // or after the message loop's turn that brings the host's re-read.
    std::string restoreAndCompare (const juce::MemoryBlock& state)
    {
        host->setState (state);
        tarvo::test::waitFor ([this] { return heldAgainstPlugin().empty(); }, [this] { host->pump (1); });
        return heldAgainstPlugin();
    }

    // What the plug-in reported for a restore, the re-read it asked for left out.
    juce::StringArray editsReported()
    {
        auto reports = host->takeReports();
        reports.removeString ("restart values");
        return reports;
    }

    std::unique_ptr<HostUnderTest> host;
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
        host->takeReports();
        ASSERT_EQ (restoreAndCompare (saved), "") << "seed " << seed << ", first restore";
        ASSERT_EQ (editsReported().joinIntoString (", "), "") << "seed " << seed << ", first restore";

        for (const auto& id : ids)
        {
            const auto before = host->held (id);
            host->set (id, random.nextFloat());
            host->takeReports();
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
    host->takeReports();

    juce::MemoryBlock garbage;
    garbage.append ("not a state at all", 18);
    host->setState (garbage);
    ASSERT_TRUE (tarvo::test::drainPostedMessages());

    EXPECT_EQ (host->takeReports().joinIntoString (", "), "");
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
    host->takeReports();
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
                          testing::Values (Host::juceVst3, Host::clap, Host::ownVst3ComponentStateOnly,
                                           Host::ownVst3WithControllerState),
                          hostName);
INSTANTIATE_TEST_SUITE_P (Vst3Hosts, HostProgram,
                          testing::Values (Host::juceVst3, Host::ownVst3ComponentStateOnly, Host::ownVst3WithControllerState),
                          hostName);
} // namespace
