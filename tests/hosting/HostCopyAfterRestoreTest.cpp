// A VST3 host that keeps its own copy of every parameter value, renewed only by its own writes,
// the plug-in's performEdit and a re-read on restartComponent (kParamValuesChanged), as hosts
// built on newer JUCE versions do. Its thread is the plug-in's message thread (the editor's view
// took the host's run loop), and the plug-in's timer ticks fall between the validator's steps.
// Every restore must leave the host's copy equal to the plug-in's values the moment it returns.
#include "base/SettingsStore.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/ForeignWindow.h"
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

// The host's copy of the values, and the three ways it is renewed.
class CachingHost final : public Vst::IComponentHandler
{
public:
    CachingHost (Vst::IComponent& c, Vst::IEditController& e) : component (c), controller (e)
    {
        // The component answers to one controller: ours instead of the loading host's.
        FUnknownPtr<Vst::IConnectionPoint> componentPoint (&component), controllerPoint (&controller);
        componentPoint->disconnect (nullptr);
        componentPoint->connect (controllerPoint);
        controller.setComponentHandler (this);
        for (int32 i = 0; i < controller.getParameterCount(); ++i)
            if (Vst::ParameterInfo info; controller.getParameterInfo (i, info) == kResultOk
                                         && (info.flags & Vst::ParameterInfo::kCanAutomate) != 0
                                         && tarvo::host::parameterIdFor (info.id).isNotEmpty()) // not the wrapper's program list or bypass
                automatable.push_back (info.id);
        rereadAll();
    }
    ~CachingHost() { controller.setComponentHandler (nullptr); }

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = this, kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
    {
        held[id] = value;
        return kResultOk;
    }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32 flags) override
    {
        if ((flags & Vst::kParamValuesChanged) != 0)
            rereadAll();
        return kResultOk;
    }

    void set (Vst::ParamID id, double value)
    {
        held[id] = value;
        controller.setParamNormalized (id, value);
    }

    juce::MemoryBlock getState()
    {
        StateStream stream;
        component.getState (&stream);
        return stream.bytes;
    }

    // The component first, then (as most hosts do) the controller from the same bytes.
    void setState (const juce::MemoryBlock& state, bool alsoController)
    {
        StateStream stream;
        stream.bytes = state;
        component.setState (&stream);
        stream.position = 0;
        if (alsoController)
            controller.setComponentState (&stream);
    }

    std::vector<Vst::ParamID> automatable;
    std::map<Vst::ParamID, double> held;

private:
    void rereadAll()
    {
        for (const auto id : automatable)
            held[id] = controller.getParamNormalized (id);
    }

    Vst::IComponent& component;
    Vst::IEditController& controller;
};

class HostCopyAfterRestore : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        tarvo::settings::setValue ("checkForUpdates", false);
        tarvo::settings::setValue ("quickStartSeen", true);
        juce::String error;
        plugin = tarvo::host::loadPlugin (tarvo::host::builtVst3(), error);
        ASSERT_NE (plugin, nullptr) << error;
        auto* component = plugin->vst3Component();
        ASSERT_NE (component, nullptr);
        window = std::make_unique<tarvo::host::ForeignWindow> (900, 405);
        view = tarvo::host::Vst3EmbeddedView::open (tarvo::host::builtVst3(), *component, window->id(),
                                                    [this] (int w, int h) { window->resize (w, h); });
        ASSERT_NE (view, nullptr);
        host = std::make_unique<CachingHost> (*component, view->controller());
    }

    void TearDown() override
    {
        host.reset();
        view.reset();
    }

    // The validator runs the loop between its steps: lets a share of the plug-in's 33 ms timer
    // ticks fall at varying points of the sequence.
    void betweenSteps (juce::Random& random) { plugin->pumpMessages (random.nextInt (40)); }

    // Names every parameter whose held value is not the one in the plug-in's own state document.
    std::string heldAgainstPlugin()
    {
        std::map<juce::String, float> document;
        const auto state = host->getState();
        if (const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize()))
            for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
                document[param->getStringAttribute ("id")] = tarvo::host::normalisedFromPlain (
                    param->getStringAttribute ("id"), static_cast<float> (param->getDoubleAttribute ("value")));
        juce::StringArray wrong;
        for (const auto id : host->automatable)
        {
            const auto name = tarvo::host::parameterIdFor (id);
            const auto found = document.find (name);
            if (found == document.end() || ! (std::abs (host->held[id] - found->second) <= 1.0e-4))
                wrong.add (name + ": host " + juce::String (host->held[id]) + ", plug-in "
                           + (found == document.end() ? juce::String ("none") : juce::String (found->second)));
        }
        return wrong.joinIntoString (", ").toStdString();
    }

    std::unique_ptr<tarvo::host::HostedPlugin> plugin;
    std::unique_ptr<tarvo::host::ForeignWindow> window;
    std::unique_ptr<tarvo::host::Vst3EmbeddedView> view;
    std::unique_ptr<CachingHost> host;
};

TEST_P (HostCopyAfterRestore, AValidatorFindsEveryValueBackAfterEachRestore)
{
    ASSERT_FALSE (host->automatable.empty());

    for (int seed = 1; seed <= seeds; ++seed)
    {
        juce::Random random (seed);
        const auto saved = host->getState();

        for (const auto id : host->automatable)
            host->set (id, random.nextFloat());
        betweenSteps (random);
        host->setState (saved, GetParam());
        ASSERT_EQ (heldAgainstPlugin(), "") << "seed " << seed << ", first restore";

        for (const auto id : host->automatable)
        {
            const auto before = host->held[id];
            host->set (id, random.nextFloat());
            host->setState (saved, GetParam());
            ASSERT_NEAR (host->held[id], before, validatorTolerance)
                << tarvo::host::parameterIdFor (id) << " not restored, seed " << seed;
            ASSERT_EQ (heldAgainstPlugin(), "") << "seed " << seed << ", after " << tarvo::host::parameterIdFor (id);
            betweenSteps (random);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (WithAndWithoutControllerState, HostCopyAfterRestore, testing::Bool());
} // namespace
