#pragma once

// Every call the plug-in makes into a VST3 host (its component handler: restarts, edits, dirty
// marks) reaches the host on the host's own thread, whether the host offers its run loop, only
// through an editor's frame, or not at all, and none after terminate. The host records the thread
// of each call. Each step waits until what it must bring has reached the host, so a call that never
// comes fails too. Shared by the test executables that run it as a plain host and as Ardour.
#include "base/SettingsStore.h"
#include "tests/support/EventWait.h"
#include "tools/host/ForeignWindow.h"
#include "tools/host/HostedPlugin.h"
#include "tools/host/ParameterDirectory.h"
#include "tools/host/RecordingVst3Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace tarvo::test
{
using RecordingHost = host::RecordingVst3Host;
using HostCall = RecordingHost::Call;

inline constexpr int kParamValuesChanged = 1 << 2; // Steinberg::Vst::RestartFlags
inline constexpr int kLatencyChanged = 1 << 3;

struct HostSetting
{
    const char* name;
    RecordingHost::RunLoop runLoop;
    bool editorOpen;
    bool restartsArrive; // false where restarts wait for a run loop the host does not offer
};

inline std::string hostSettingName (const testing::TestParamInfo<HostSetting>& info) { return info.param.name; }
inline void PrintTo (const HostSetting& setting, std::ostream* out) { *out << setting.name; } // failure output

inline juce::String describe (const HostCall& c)
{
    static const char* names[] { "beginEdit", "performEdit", "endEdit", "restart", "setDirty" };
    return juce::String (names[(int) c.kind]) + " " + (c.id != 0 ? host::parameterIdFor (c.id) : juce::String (c.flags));
}

class HostThreadCalls : public testing::TestWithParam<HostSetting>
{
protected:
    void SetUp() override
    {
        settings::setValue ("checkForUpdates", false);
        settings::setValue ("quickStartSeen", true);
        juce::String error;
        plugin = RecordingHost::load (host::builtVst3(), GetParam().runLoop, error);
        ASSERT_NE (plugin, nullptr) << error;
        if (GetParam().editorOpen)
        {
            window = std::make_unique<host::ForeignWindow> (900, 405);
            ASSERT_TRUE (plugin->openEditor (window->id()));
        }
    }

    void TearDown() override
    {
        if (plugin == nullptr)
            return;
        plugin->stopAudio();
        plugin->closeEditor();
        plugin->terminate();
        for (int i = 0; i < 20; ++i)
            plugin->turn(); // anything still on its way would arrive now
        collect();
        for (const auto& c : calls)
            EXPECT_FALSE (c.afterTerminate) << describe (c) << " after terminate";
        plugin.reset();
        window.reset();
    }

    // What every call must hold besides coming on the host's thread.
    virtual void check (const HostCall&) {}

    void collect()
    {
        for (auto& c : plugin->takeCalls())
        {
            EXPECT_TRUE (c.onHostThread) << describe (c) << " came on another thread than the host's";
            check (c);
            calls.push_back (c);
        }
    }

    // Turns the host's loop until a call that matches has arrived (bounded).
    bool arrives (const std::function<bool (const HostCall&)>& wanted)
    {
        const auto found = [&] { return std::any_of (calls.begin(), calls.end(), wanted); };
        return waitFor ([&] { collect(); return found(); }, [this] { plugin->turn(); });
    }

    bool restartArrives (int flag)
    {
        return arrives ([flag] (const HostCall& c) { return c.kind == HostCall::Kind::restart && (c.flags & flag) != 0; });
    }

    bool editArrives (const juce::String& id, HostCall::Kind kind)
    {
        const auto numeric = tarvo::numericParameterId (id);
        return arrives ([numeric, kind] (const HostCall& c) { return c.id == numeric && c.kind == kind; });
    }

    // The host's copy against the plug-in's own values (its state document).
    std::string heldAgainstPlugin()
    {
        juce::StringArray wrong;
        const auto state = plugin->getState();
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        if (xml == nullptr)
            return "no state";
        for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = param->getStringAttribute ("id");
            const auto expected = host::normalisedFromPlain (id, (float) param->getDoubleAttribute ("value"));
            if (std::abs (plugin->heldValue (id) - expected) > 1.0e-4)
                wrong.add (id + ": host " + juce::String (plugin->heldValue (id)) + ", plug-in " + juce::String (expected));
        }
        return wrong.joinIntoString (", ").toStdString();
    }

    // The current state with controller `cc` mapped to the parameter `id`.
    juce::MemoryBlock stateMapping (int cc, const juce::String& id)
    {
        const auto state = plugin->getState();
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        auto* midi = xml->getChildByName ("MIDI");
        if (midi == nullptr)
            midi = xml->createNewChildElement ("MIDI");
        auto* mapping = midi->createNewChildElement ("CC");
        mapping->setAttribute ("number", cc);
        mapping->setAttribute ("param", id);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    // A link step, a restore that maps a MIDI controller, the learned controller, a program and a
    // new latency: each step waits for what it brings to reach the host (restarts only where they
    // arrive).
    void runEverySource()
    {
        const bool restarts = GetParam().restartsArrive;

        // A link step: Dual Unit on releases Unit Link on the plug-in's timer, an edit of its own.
        plugin->setValue ("dualUnit", 1.0);
        ASSERT_TRUE (editArrives ("unitLink", HostCall::Kind::endEdit)) << "the link's release never reached the host";

        // A restore that maps a MIDI controller: the host reads every value again.
        plugin->setValue ("output", 0.3); // a value the restore puts back
        ASSERT_TRUE (plugin->setState (stateMapping (20, "input")));
        if (restarts)
        {
            ASSERT_TRUE (restartArrives (kParamValuesChanged)) << "the restore's restart never reached the host";
        }
        EXPECT_EQ (heldAgainstPlugin(), "");

        // The learned controller moves the parameter: the plug-in's own edit.
        calls.clear();
        plugin->startAudio();
        plugin->sendController (20, 100);
        ASSERT_TRUE (editArrives ("input", HostCall::Kind::endEdit)) << "the controller's edit never reached the host";

        // A program the host chose: the host reads every value again.
        calls.clear();
        plugin->chooseProgram (5);
        if (restarts)
        {
            ASSERT_TRUE (restartArrives (kParamValuesChanged)) << "the program's restart never reached the host";
            EXPECT_TRUE (waitFor ([this] { return heldAgainstPlugin().empty(); }, [this] { plugin->turn(); }));
            EXPECT_EQ (heldAgainstPlugin(), "");
        }

        // Another oversampling while the audio runs: a new latency the host must hear of.
        const auto latencyBefore = plugin->pluginLatency();
        plugin->setValue ("os", plugin->heldValue ("os") > 0.75 ? 0.0 : 1.0);
        ASSERT_TRUE (waitFor ([&] { return plugin->pluginLatency() != latencyBefore; }, [this] { plugin->turn(); }));
        if (restarts)
        {
            ASSERT_TRUE (restartArrives (kLatencyChanged)) << "the new latency never reached the host";
            EXPECT_TRUE (waitFor ([this] { return plugin->heldLatency() == plugin->pluginLatency(); }, [this] { plugin->turn(); }));
        }
        for (int i = 0; i < 20; ++i)
            plugin->turn(); // what still waits would arrive now
        collect();
    }

    std::unique_ptr<RecordingHost> plugin;
    std::unique_ptr<host::ForeignWindow> window;
    std::vector<HostCall> calls;
};
} // namespace tarvo::test
