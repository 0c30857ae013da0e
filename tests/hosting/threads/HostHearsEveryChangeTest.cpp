// Every change reaches a host that takes the plug-in's calls on its own thread only (with no run
// loop, one in its application context, the editor's frame) and a host built on JUCE 7's VST3
// hosting, headless and with the editor open (tests/hosting/threads/HostHearsEveryChangeFixture.h).
#include "tests/hosting/threads/HostHearsEveryChangeFixture.h"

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

// A host that hears only in its calls: the plug-in's own value still waits for it when the host
// writes the parameter itself. The host's newer write wins: the old value never reaches it.
class OwnValueWaitingForTheHost : public HostHearsEveryChange {};

TEST_P (OwnValueWaitingForTheHost, GivesWayToTheHostsNewerWrite)
{
    ASSERT_TRUE (plugin->setState (stateMapping (20, "input")));
    plugin->startAudio();
    plugin->sendController (20, 100);
    ASSERT_TRUE (waitFor ([this] { return ! pluginHolds ("input", host::plainFromNormalised ("input", (float) plugin->heldValue ("input"))); },
                          [this] { plugin->turn(); })) << "the controller never moved the value";
    calls.clear();
    plugin->setValue ("input", 0.25);
    collect();
    for (const auto& c : calls)
        EXPECT_FALSE (c.kind == HostCall::Kind::performEdit && c.id == tarvo::numericParameterId ("input"))
            << "the plug-in's older value " << c.value << " came after the host's write";
    EXPECT_EQ (plugin->heldValue ("input"), 0.25);
    EXPECT_TRUE (pluginHolds ("input", host::plainFromNormalised ("input", 0.25f)));
}

INSTANTIATE_TEST_SUITE_P (Host, OwnValueWaitingForTheHost,
                          testing::Values (HostSetting { "NoRunLoopHeadless", Model::plain, RunLoop::none, Editor::never }),
                          hostSettingName);

INSTANTIATE_TEST_SUITE_P (Hosts, HostHearsEveryChange,
                          testing::Values (HostSetting { "NoRunLoopHeadless", Model::plain, RunLoop::none, Editor::never },
                                           HostSetting { "RunLoopInContextHeadless", Model::plain, RunLoop::applicationContext, Editor::never },
                                           HostSetting { "EditorOpen", Model::plain, RunLoop::none, Editor::open },
                                           HostSetting { "Juce7Headless", Model::juce7, RunLoop::none, Editor::never },
                                           HostSetting { "Juce7EditorOpen", Model::juce7, RunLoop::none, Editor::open }),
                          hostSettingName);
} // namespace
} // namespace tarvo::test
