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

INSTANTIATE_TEST_SUITE_P (Hosts, HostHearsEveryChange,
                          testing::Values (HostSetting { "NoRunLoopHeadless", Model::plain, RunLoop::none, Editor::never },
                                           HostSetting { "RunLoopInContextHeadless", Model::plain, RunLoop::applicationContext, Editor::never },
                                           HostSetting { "EditorOpen", Model::plain, RunLoop::none, Editor::open },
                                           HostSetting { "Juce7Headless", Model::juce7, RunLoop::none, Editor::never },
                                           HostSetting { "Juce7EditorOpen", Model::juce7, RunLoop::none, Editor::open }),
                          hostSettingName);
} // namespace
} // namespace tarvo::test
