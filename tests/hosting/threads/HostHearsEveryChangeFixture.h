#pragma once

// Every change a VST3 host did not make itself reaches it, promptly and whether or not it calls the
// plug-in again, in the way that host takes calls: a new latency from its own value write and from
// automation that reaches only the processor, a program it chose and a preset it loaded (read back
// with no edit and no gesture, linked values included), a link step and a learned MIDI controller
// (the plug-in's own edits). After each step the host's copy of the values and its latency must
// equal the plug-in's within the one bound of every wait, while the host idles as the real one
// does: its loop turns, and it calls nothing. Every call the plug-in makes into it is checked for
// what that host takes (tools/host/RecordingVst3Host.h), and none may come once terminate has
// begun. Shared by the test executables that run it as plain hosts and as Ardour.
#include "base/SettingsStore.h"
#include "plugin/vst3/HostCallsUnderWay.h"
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
    enum class Editor { never, open, openedAndClosed };
    const char* name;
    RecordingHost::Model model;
    RecordingHost::RunLoop runLoop; // a plain host's
    Editor editor;
    RecordingHost::Reads reads = RecordingHost::Reads::whenAsked; // a plain host's
};

inline std::string hostSettingName (const testing::TestParamInfo<HostSetting>& info) { return info.param.name; }
inline void PrintTo (const HostSetting& setting, std::ostream* out) { *out << setting.name; } // failure output

inline juce::String describe (const HostCall& c)
{
    static const char* names[] { "beginEdit", "performEdit", "endEdit", "restart", "setDirty" };
    return juce::String (names[(int) c.kind]) + " " + (c.id != 0 ? host::parameterIdFor (c.id) : juce::String (c.flags));
}

inline bool isEdit (const HostCall& c) { return c.kind != HostCall::Kind::restart && c.kind != HostCall::Kind::setDirty; }

class HostHearsEveryChange : public testing::TestWithParam<HostSetting>
{
protected:
    void SetUp() override
    {
        settings::setValue ("checkForUpdates", false);
        settings::setValue ("quickStartSeen", true);
        plugin = load();
        ASSERT_NE (plugin, nullptr);
        if (GetParam().editor != HostSetting::Editor::never)
        {
            window = std::make_unique<host::ForeignWindow> (900, 405);
            ASSERT_TRUE (plugin->openEditor (window->id()));
        }
        if (GetParam().editor == HostSetting::Editor::openedAndClosed)
        {
            plugin->closeEditor();
            window.reset();
        }
    }

    std::unique_ptr<RecordingHost> load()
    {
        juce::String error;
        auto loaded = GetParam().model == RecordingHost::Model::plain
                          ? RecordingHost::load (host::builtVst3(), GetParam().runLoop, error, GetParam().reads)
                          : RecordingHost::load (host::builtVst3(), GetParam().model, error);
        EXPECT_NE (loaded, nullptr) << error;
        return loaded;
    }

    // Once terminate has returned, nothing of the plug-in's may reach the host any more: what it
    // had under way has come before. Automation the host still holds (a JUCE host writes it into
    // the controller once the instance has gone) reaches nothing.
    void TearDown() override
    {
        if (plugin == nullptr)
            return;
        plugin->closeEditor();
        plugin->automate ("input", 0.4);
        plugin->terminate();
        collect();
        for (const auto& c : calls)
            EXPECT_FALSE (c.afterTerminate) << describe (c) << " after terminate";
        plugin.reset();
        window.reset();
    }

    // What every call must hold for the host it reaches.
    void check (const HostCall& c)
    {
        EXPECT_FALSE (c.alongsideAnotherEdit) << describe (c) << " while another thread's edit was under way";
        EXPECT_FALSE (c.kind == HostCall::Kind::restart && c.duringActivation) << describe (c) << " inside the processing's activation";
        EXPECT_FALSE (c.duringALoad && ! c.onHostThread) << describe (c) << " from another thread in the middle of the host's load";
        switch (GetParam().model)
        {
            case RecordingHost::Model::plain:
                EXPECT_TRUE (c.onHostThread || ! c.runLoopOffered) << describe (c) << " came on another thread than the run loop's";
                break;
            case RecordingHost::Model::juce7:
                EXPECT_TRUE (c.onHostThread || isEdit (c)) << describe (c) << " came on another thread (queued for the host's loop)";
                break;
            case RecordingHost::Model::ardour73:
            case RecordingHost::Model::ardour74to86: // the plug-in cannot tell them apart
                EXPECT_FALSE (c.kind == HostCall::Kind::restart && c.duringALoad && c.onHostThread)
                    << describe (c) << " inside a preset load (Ardour would hang)";
                EXPECT_TRUE (c.onHostThread || ! isEdit (c)) << describe (c) << " beside the host's own writer of its value queue";
                break;
        }
    }

    void collect()
    {
        for (auto& c : plugin->takeCalls())
        {
            check (c);
            calls.push_back (c);
        }
    }

    bool turnUntil (const std::function<bool()>& done)
    {
        return waitFor ([&] { collect(); return done(); }, [this] { plugin->turn(); });
    }

    bool latencyHeard() { return plugin->heldLatency() == plugin->pluginLatency(); }

    bool isArdour() const
    {
        return GetParam().model == RecordingHost::Model::ardour73 || GetParam().model == RecordingHost::Model::ardour74to86;
    }

    // Ardour offers no run loop before the instance's window: the plug-in's own edits reach it as a
    // restart that has it read the values again.
    bool editsReachTheHostAsEdits() const
    {
        return ! isArdour() || GetParam().editor != HostSetting::Editor::never;
    }

    // The host's copy against the plug-in's own values (its state document); empty when equal.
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

    bool valuesHeard() { return heldAgainstPlugin().empty(); }

    // What the plug-in itself holds (plain value, from its state document): asking makes no call
    // that would bring the host what waits for it.
    bool pluginHolds (const juce::String& id, float plain)
    {
        const auto state = plugin->getState();
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        auto* param = xml != nullptr ? xml->getChildByAttribute ("id", id) : nullptr;
        return param != nullptr && std::abs (param->getDoubleAttribute ("value") - plain) < 1.0e-3;
    }

    // The current state as the host would save it, changed by edit.
    juce::MemoryBlock stateChangedBy (const std::function<void (juce::XmlElement&)>& edit)
    {
        const auto state = plugin->getState();
        auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
        edit (*xml);
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return block;
    }

    // The current state with controller `cc` mapped to the parameter `id`.
    juce::MemoryBlock stateMapping (int cc, const juce::String& id)
    {
        return stateChangedBy ([&] (juce::XmlElement& xml)
        {
            auto* midi = xml.getChildByName ("MIDI");
            if (midi == nullptr)
                midi = xml.createNewChildElement ("MIDI");
            auto* mapping = midi->createNewChildElement ("CC");
            mapping->setAttribute ("number", cc);
            mapping->setAttribute ("param", id);
        });
    }

    // The host's writes reach the processor with a block too (its own copy of each value): whether
    // they have played.
    bool hostWritesPlayed()
    {
        return waitFor ([this] { return ! plugin->valuesWaitForTheProcessor(); }, [this] { plugin->turn(); });
    }

    // The edits the plug-in made since calls were last cleared.
    juce::String editsSoFar()
    {
        collect();
        juce::StringArray edits;
        for (const auto& c : calls)
            if (isEdit (c))
                edits.add (describe (c));
        return edits.joinIntoString (", ");
    }

    // Steps, each with what it must bring.

    void latencyFromTheHostsWrite()
    {
        const auto before = plugin->pluginLatency();
        plugin->setValue ("os", plugin->heldValue ("os") > 0.75 ? 0.0 : 1.0);
        ASSERT_NE (plugin->pluginLatency(), before) << "the plug-in took the new latency only later";
        ASSERT_TRUE (turnUntil ([this] { return latencyHeard(); })) << "the host kept latency " << plugin->heldLatency()
                                                                      << " against the plug-in's " << plugin->pluginLatency();
    }

    void latencyFromAutomation()
    {
        const auto before = plugin->pluginLatency();
        plugin->automate ("catch", plugin->heldValue ("catch") > 0.5 ? 0.0 : 1.0);
        ASSERT_TRUE (waitFor ([&] { return plugin->pluginLatency() != before; }, [this] { plugin->turn(); }));
        ASSERT_TRUE (turnUntil ([this] { return latencyHeard(); }))
            << "the host kept latency " << plugin->heldLatency() << " against the plug-in's " << plugin->pluginLatency()
            << "; the plug-in's last calls: " << lastCalls();
    }

    // The plug-in's latest calls into the host, for a failure's message.
    juce::String lastCalls()
    {
        collect();
        juce::StringArray last;
        for (auto c = calls.size() > 12 ? calls.end() - 12 : calls.begin(); c != calls.end(); ++c)
            last.add (describe (*c) + (c->kind == HostCall::Kind::performEdit ? " " + juce::String (c->value) : juce::String())
                      + (c->onHostThread ? "" : " (another thread)"));
        return last.joinIntoString (", ");
    }

    // A program the host chose, with Stereo Edit on one side: the program leaves the split off, and
    // the split the plug-in makes again is part of the program's values.
    void programWithLinkedTwins()
    {
        calls.clear();
        plugin->setValue ("stereoEdit", 1.0);
        ASSERT_TRUE (waitFor ([this] { return pluginHolds ("stereoSplit", 1.0f); }, [this] { plugin->turn(); }));
        // The split's edits, as far as their last end (Ardour without a run loop reads them again
        // instead).
        const auto splitHeard = [this]
        {
            return valuesHeard() && (! editsReachTheHostAsEdits() || editsSoFar().contains ("endEdit stereoSplit"));
        };
        ASSERT_TRUE (turnUntil (splitHeard)) << heldAgainstPlugin() << "; edits: " << editsSoFar();
        calls.clear();
        plugin->chooseProgram (5);
        ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
        ASSERT_TRUE (turnUntil ([this] { return latencyHeard(); }));
        EXPECT_EQ (editsSoFar(), "") << "a program the host chose came back as the plug-in's edits";
    }

    void presetThatMapsAController (int cc, const juce::String& id)
    {
        plugin->setValue ("output", 0.3); // a value the preset puts back
        const auto preset = stateMapping (cc, id);
        plugin->setValue ("output", 0.7);
        // A preset loaded before the block that plays the host's write would lose to it. A host
        // that loads it later, as here, has played the write.
        ASSERT_TRUE (hostWritesPlayed());
        calls.clear();
        ASSERT_TRUE (plugin->setState (preset));
        ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
        EXPECT_EQ (editsSoFar(), "") << "a preset the host loaded came back as the plug-in's edits";
    }

    // A preset that changes the latency, loaded the moment the plug-in's thread has told the host
    // of a latency its automation of Catch made (so the host had been quiet a while, and the
    // plug-in's thread is free): what the load makes the plug-in tell the host reaches it after the
    // load, never between its calls; the preset's Oversampling and Catch stay, whatever the host
    // still held of its own automation.
    void presetLoadedRightAfterAQuietSpell()
    {
        const auto catchBefore = host::plainFromNormalised ("catch", (float) plugin->heldValue ("catch"));
        const auto oversampling = plugin->heldValue ("os") > 0.75 ? 0 : 2;
        const auto preset = stateChangedBy ([&] (juce::XmlElement& xml)
        {
            xml.getChildByAttribute ("id", "os")->setAttribute ("value", oversampling);
        });
        latencyFromAutomation();
        calls.clear();
        ASSERT_TRUE (plugin->setState (preset));
        const auto presetHeard = [&]
        {
            return valuesHeard() && latencyHeard() && pluginHolds ("os", (float) oversampling)
                   && pluginHolds ("catch", catchBefore);
        };
        ASSERT_TRUE (turnUntil (presetHeard)) << heldAgainstPlugin() << "; the host kept latency " << plugin->heldLatency()
                                              << " against the plug-in's " << plugin->pluginLatency();
    }

    // Ardour loading presets back to back for longer than the plug-in's thread waits for any other
    // host, each preset with another latency, so that the plug-in always has a restart to send:
    // however long the burst, nothing of the plug-in's lands inside one of its loads, and the host
    // hears it all once the burst is over.
    void presetsLoadedInABurst()
    {
        if (! isArdour())
            return;
        const auto oversamplingAt = [this] (int plain)
        {
            return stateChangedBy ([plain] (juce::XmlElement& xml) { xml.getChildByAttribute ("id", "os")->setAttribute ("value", plain); });
        };
        const juce::MemoryBlock presets[] { oversamplingAt (0), oversamplingAt (2) };
        // A write of the host's still waiting for its audio thread would be played after the loads.
        ASSERT_TRUE (hostWritesPlayed());
        const auto burstEnds = juce::Time::getMillisecondCounterHiRes()
                               + 2.0 * (double) vst3::HostCallsUnderWay::longestWaitForQuiet.count();
        for (int load = 0; juce::Time::getMillisecondCounterHiRes() < burstEnds; ++load)
            ASSERT_TRUE (plugin->setState (presets[load % 2]));
        ASSERT_TRUE (turnUntil ([this] { return valuesHeard() && latencyHeard(); }))
            << heldAgainstPlugin() << "; the host kept latency " << plugin->heldLatency() << " against the plug-in's "
            << plugin->pluginLatency();
    }

    // Dual Unit on releases Unit Link: an edit of the plug-in's, made as its message thread next
    // ticks. The step starts from a loaded state with one unit and the link in: a host's own write
    // of the link would reach the processor again with its block, and could put the link back after
    // the plug-in released it.
    void linkStep()
    {
        const auto oneUnitLinked = stateChangedBy ([] (juce::XmlElement& xml)
        {
            xml.getChildByAttribute ("id", "dualUnit")->setAttribute ("value", 0);
            xml.getChildByAttribute ("id", "unitLink")->setAttribute ("value", 1);
        });
        ASSERT_TRUE (hostWritesPlayed());
        ASSERT_TRUE (plugin->setState (oneUnitLinked));
        ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
        plugin->setValue ("dualUnit", 1.0);
        ASSERT_TRUE (waitFor ([this] { return pluginHolds ("unitLink", 0.0f); }, [this] { plugin->turn(); }));
        ASSERT_TRUE (turnUntil ([this] { return plugin->heldValue ("unitLink") == 0.0 && valuesHeard(); })) << heldAgainstPlugin();
    }

    // What the host holds, as its loop turns and it calls nothing.
    void learnedController (int cc, const juce::String& id)
    {
        for (const auto value : { 100, 20 })
        {
            plugin->sendController (cc, value);
            const auto target = value / 127.0;
            ASSERT_TRUE (turnUntil ([&] { return std::abs (plugin->heldValue (id) - target) < 1.0e-4 && valuesHeard(); }))
                << "the host holds " << plugin->heldValue (id) << " for " << id << " against the controller's " << target
                << "; " << heldAgainstPlugin();
        }
    }

    // With the editor open: Init preset, the first row of the main menu (its key at the toolbar's
    // right end), as the user picks it. A whole set: no gesture, the host reads every value again.
    void presetPickedInTheWindow()
    {
        // The host's window takes its own events as its loop turns.
        const auto turnWithTheWindow = [this] { plugin->turn(); window->readEvents(); };
        // One unit, so the menu opens as a window of its own: in an editor as tall as two units it
        // opens inside, and the second unit comes (and goes) only once Dual Unit has stayed 200 ms.
        plugin->setValue ("dualUnit", 0.0);
        ASSERT_TRUE (waitFor ([this] { return window->pluginWindowSize().height == 405; }, turnWithTheWindow));
        plugin->setValue ("input", 0.9);
        calls.clear();
        window->click (873, 18);
        ASSERT_TRUE (waitFor ([this] { return ! window->otherShownWindows().empty(); }, turnWithTheWindow));
        const auto menu = window->otherShownWindows().back();
        const auto shown = juce::Time::getMillisecondCounterHiRes();
        while (juce::Time::getMillisecondCounterHiRes() < shown + 300)
            turnWithTheWindow(); // a menu takes no click in its first 250 ms, as no hand is that fast
        window->click (menu.x + menu.width / 2, menu.y + 10 + 21 / 2);
        ASSERT_TRUE (turnUntil ([this] { return plugin->heldValue ("input") != 0.9 && valuesHeard(); })) << heldAgainstPlugin();
        EXPECT_EQ (editsSoFar(), "") << "a preset picked in the window came as the plug-in's edits";
    }

    // Each step in turn, as far as the first that fails.
    void everyStep()
    {
        plugin->startAudio();
        const std::function<void()> steps[] {
            [this] { latencyFromTheHostsWrite(); },
            [this] { latencyFromAutomation(); },
            [this] { programWithLinkedTwins(); },
            [this] { presetThatMapsAController (20, "input"); },
            [this] { presetLoadedRightAfterAQuietSpell(); },
            [this] { presetsLoadedInABurst(); },
            [this] { linkStep(); },
            [this] { learnedController (20, "input"); },
            [this] { if (GetParam().editor == HostSetting::Editor::open) presetPickedInTheWindow(); },
        };
        for (const auto& step : steps)
            if (step(); HasFatalFailure())
                return;
        collect();
    }

    std::unique_ptr<RecordingHost> plugin;
    std::unique_ptr<host::ForeignWindow> window;
    std::vector<HostCall> calls;
};
} // namespace tarvo::test
