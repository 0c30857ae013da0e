// Every change reaches a host that takes the plug-in's calls from any thread (with no run loop,
// also one that reads every value without rest, one in its application context, the editor's
// frame), a host built on JUCE 7's VST3 hosting, headless and with the editor open, and Ardour 7.3
// and 7.4 to 8.6 known by the name they answer (tests/hosting/threads/HostHearsEveryChangeFixture.h).
#include "tests/hosting/threads/HostHearsEveryChangeFixture.h"

#include "plugin/NumericParameterId.h"

#include <thread>

namespace tarvo::test
{
namespace
{
using Model = RecordingHost::Model;
using RunLoop = RecordingHost::RunLoop;
using Editor = HostSetting::Editor;

TEST_P (HostHearsEveryChange, EveryStepReachesTheHostTheWayItTakesIt)
{
    everyStep();
}

// A host's own write that changes the latency, or a program it chooses, is answered before its call
// returns: the host reads the new latency and the program's values right after.
TEST_P (HostHearsEveryChange, WhatTheHostsCallCausedIsAnsweredWhenItReturns)
{
    const auto before = plugin->pluginLatency();
    plugin->setValue ("os", 1.0);
    ASSERT_NE (plugin->pluginLatency(), before);
    collect();
    EXPECT_EQ (plugin->heldLatency(), plugin->pluginLatency());

    plugin->chooseProgram (7);
    collect();
    EXPECT_EQ (heldAgainstPlugin(), "");
}

// Five latency changes from automation that reaches only the processor, one after the other: each
// reaches the host as it idles.
TEST_P (HostHearsEveryChange, EveryLatencyChangeFromAutomationReachesTheHost)
{
    plugin->startAudio();
    for (int change = 0; change < 5 && ! HasFatalFailure(); ++change)
        latencyFromAutomation();
}

// A learned controller moving Catch to and fro, twelve times: each latency the plug-in's own edit
// implies reaches the host as it idles, whenever its write-back of the edit (a JUCE host's) comes.
TEST_P (HostHearsEveryChange, EveryLatencyChangeFromALearnedControllerReachesTheHost)
{
    ASSERT_TRUE (plugin->setState (stateMapping (21, "catch")));
    ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
    plugin->startAudio();
    for (int change = 0; change < 12; ++change)
    {
        const auto before = plugin->pluginLatency();
        plugin->sendController (21, change % 2 == 0 ? 127 : 0);
        ASSERT_TRUE (waitFor ([&] { return plugin->pluginLatency() != before; }, [this] { plugin->turn(); }))
            << "change " << change << ": the controller never moved Catch";
        ASSERT_TRUE (turnUntil ([this] { return latencyHeard(); }))
            << "change " << change << ": the host kept latency " << plugin->heldLatency() << " against the plug-in's "
            << plugin->pluginLatency();
    }
}

// The plug-in's own value still waits for the host's run loop when the host writes the parameter
// itself: the host's newer write wins, and the old value never reaches it.
class OwnValueWaitingForTheHost : public HostHearsEveryChange {};

TEST_P (OwnValueWaitingForTheHost, GivesWayToTheHostsNewerWrite)
{
    ASSERT_TRUE (plugin->setState (stateMapping (20, "input")));
    ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
    plugin->startAudio();
    plugin->sendController (20, 100);
    // The loop does not turn: the controller's value waits for it.
    ASSERT_TRUE (waitFor ([this] { return ! pluginHolds ("input", host::plainFromNormalised ("input", (float) plugin->heldValue ("input"))); },
                          [] { juce::Thread::sleep (1); })) << "the controller never moved the value";
    calls.clear();
    plugin->setValue ("input", 0.25);
    for (int turns = 0; turns < 10; ++turns)
        plugin->turn();
    collect();
    for (const auto& c : calls)
        EXPECT_FALSE (c.kind == HostCall::Kind::performEdit && c.id == tarvo::numericParameterId ("input"))
            << "the plug-in's older value " << c.value << " came after the host's write";
    EXPECT_EQ (plugin->heldValue ("input"), 0.25);
    EXPECT_TRUE (pluginHolds ("input", host::plainFromNormalised ("input", 0.25f)));
}

// A JUCE host writes each value the plug-in sends back into the controller: at once where the
// controller answers another value by then, and at its parameter dispatcher's next flush. Neither
// is the host's own write: the plug-in's newer value and a restore that came in between stay.
class JuceHostWritesValuesBack : public HostHearsEveryChange {};

// The controller moves on while the host takes its first value: the newer one reaches the host
// and stays in the plug-in.
TEST_P (JuceHostWritesValuesBack, ANewerControllerValueOutlivesTheOlderOnesWriteBack)
{
    ASSERT_TRUE (plugin->setState (stateMapping (20, "input")));
    ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
    plugin->startAudio();
    const auto newer = 20.0 / 127.0;
    std::atomic<bool> took { false };
    plugin->whileTakingAValue ([&] (std::uint32_t id, double)
    {
        if (id != tarvo::numericParameterId ("input") || took.exchange (true))
            return;
        plugin->sendController (20, 20);
        waitFor ([&] { return std::abs (plugin->controllerValue ("input") - newer) < 1.0e-4; }, [] { juce::Thread::sleep (1); });
    });
    plugin->sendController (20, 100);
    ASSERT_TRUE (turnUntil ([&] { return took.load() && std::abs (plugin->heldValue ("input") - newer) < 1.0e-4 && valuesHeard(); }))
        << "the host holds " << plugin->heldValue ("input") << " against the controller's " << newer << "; " << heldAgainstPlugin();
}

// The host restores a state while it takes the value of a link step (one unit made two: Unit Link
// released), on the plug-in's thread, and takes its time over it, as on a busy machine: the
// plug-in's timer ticks a few times meanwhile, so the processor's own guard against old values
// coming back after a restore (two ticks) has ended before the host writes the value back. The
// restored values stay in the plug-in, and the host holds them.
TEST_P (JuceHostWritesValuesBack, ARestoreWhileTheHostTakesAValueKeepsTheRestoredValues)
{
    const auto oneUnitLinked = stateChangedBy ([] (juce::XmlElement& xml)
    {
        xml.getChildByAttribute ("id", "dualUnit")->setAttribute ("value", 0);
        xml.getChildByAttribute ("id", "unitLink")->setAttribute ("value", 1);
    });
    ASSERT_TRUE (plugin->setState (oneUnitLinked));
    ASSERT_TRUE (turnUntil ([this] { return valuesHeard(); })) << heldAgainstPlugin();
    const auto hostThread = std::this_thread::get_id();
    std::atomic<bool> taking { false }, restored { false };
    plugin->whileTakingAValue ([&] (std::uint32_t id, double)
    {
        if (id == tarvo::numericParameterId ("unitLink") && std::this_thread::get_id() != hostThread && ! taking.exchange (true))
            waitFor ([&] { return restored.load(); }, [] { juce::Thread::sleep (1); });
    });
    plugin->setValue ("dualUnit", 1.0); // its link step follows from the plug-in's thread
    ASSERT_TRUE (waitFor ([&] { return taking.load(); }, [this] { plugin->turn(); }));
    ASSERT_TRUE (plugin->setState (oneUnitLinked));
    juce::Thread::sleep (200); // a few of the plug-in's 33 ms ticks: how slow the host is, no wait for an event
    restored = true;
    // The outcome, once the host has written the value back: inside the plug-in's call (which
    // returns before the gesture's end) and with its loop's next turn. Looked at sooner, the
    // restored values would pass before either came.
    ASSERT_TRUE (turnUntil ([this] { return editsSoFar().contains ("endEdit unitLink"); })) << editsSoFar();
    plugin->turn();
    ASSERT_TRUE (turnUntil ([this] { return valuesHeard() && pluginHolds ("unitLink", 1.0f) && pluginHolds ("dualUnit", 0.0f); }))
        << heldAgainstPlugin();
}

INSTANTIATE_TEST_SUITE_P (Host, OwnValueWaitingForTheHost,
                          testing::Values (HostSetting { "RunLoopInContextHeadless", Model::plain, RunLoop::applicationContext, Editor::never }),
                          hostSettingName);

INSTANTIATE_TEST_SUITE_P (Host, JuceHostWritesValuesBack,
                          testing::Values (HostSetting { "Juce7Headless", Model::juce7, RunLoop::none, Editor::never }),
                          hostSettingName);

// Ardour known by the name it answers: restarts from the plug-in's thread, read when it next needs
// them.
using ArdourKnownByItsName = HostHearsEveryChange;

TEST_P (ArdourKnownByItsName, EveryStepReachesTheHostTheWayItTakesIt)
{
    everyStep();
}

INSTANTIATE_TEST_SUITE_P (Ardour, ArdourKnownByItsName,
                          testing::Values (HostSetting { "V73EditorNeverOpened", Model::ardour73, RunLoop::none, Editor::never },
                                           HostSetting { "V74To86EditorNeverOpened", Model::ardour74to86, RunLoop::none, Editor::never }),
                          hostSettingName);

INSTANTIATE_TEST_SUITE_P (Hosts, HostHearsEveryChange,
                          testing::Values (HostSetting { "NoRunLoopHeadless", Model::plain, RunLoop::none, Editor::never },
                                           // Never quiet: it hears what waits at the end of its own reads.
                                           HostSetting { "NoRunLoopReadingEveryValueAsItTurns", Model::plain, RunLoop::none,
                                                         Editor::never, RecordingHost::Reads::everyValueAsItTurns },
                                           HostSetting { "RunLoopInContextHeadless", Model::plain, RunLoop::applicationContext, Editor::never },
                                           HostSetting { "EditorOpen", Model::plain, RunLoop::none, Editor::open },
                                           HostSetting { "EditorOpenedAndClosed", Model::plain, RunLoop::none, Editor::openedAndClosed },
                                           HostSetting { "Juce7Headless", Model::juce7, RunLoop::none, Editor::never },
                                           HostSetting { "Juce7EditorOpen", Model::juce7, RunLoop::none, Editor::open }),
                          hostSettingName);
} // namespace
} // namespace tarvo::test
