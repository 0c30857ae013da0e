// Every change reaches a host that the plug-in takes for Ardour (its context answers "Ardour"), as
// Ardour 7.3 and as Ardour 7.4 to 8.6, with its editor never opened, open, and opened and closed
// again, and with two instances (tests/hosting/threads/HostHearsEveryChangeFixture.h). Ardour offers
// an instance its run loop only once that instance's own window has been made, calls nothing while
// idle, and reads the latency again only after a restart or an activation. 7.3 holds a lock across
// all the calls of a preset load that its restart takes: a restart inside a load on its thread
// would stop it for good. 7.4 to 8.6 takes no lock for a restart while it loads a state: one from
// another thread would run beside the load.
#include "tests/hosting/threads/HostHearsEveryChangeFixture.h"

namespace tarvo::test
{
namespace
{
using Model = RecordingHost::Model;
using RunLoop = RecordingHost::RunLoop;
using Editor = HostSetting::Editor;

using ArdourHearsEveryChange = HostHearsEveryChange;

TEST_P (ArdourHearsEveryChange, EveryStepReachesTheHostTheWayItTakesIt)
{
    everyStep();
}

// A second instance whose editor is opened and closed lends the first nothing: its run loop is
// handed to that instance alone. The first still hears of its latency, and the second of its own.
TEST_P (ArdourHearsEveryChange, ASecondInstancesEditorChangesNothingForTheFirst)
{
    auto second = load();
    ASSERT_NE (second, nullptr);
    {
        host::ForeignWindow secondWindow (900, 405);
        ASSERT_TRUE (second->openEditor (secondWindow.id()));
        second->closeEditor();
    }
    plugin->startAudio();
    second->startAudio();
    latencyFromTheHostsWrite();

    const auto before = second->pluginLatency();
    second->automate ("catch", 1.0);
    ASSERT_TRUE (waitFor ([&] { return second->pluginLatency() != before; }, [&] { second->turn(); }));
    ASSERT_TRUE (waitFor ([&] { return second->heldLatency() == second->pluginLatency(); }, [&] { second->turn(); }));
    second->terminate();
    for (const auto& c : second->takeCalls())
        EXPECT_FALSE (c.afterTerminate) << describe (c) << " after terminate";
}

INSTANTIATE_TEST_SUITE_P (Ardour, ArdourHearsEveryChange,
                          testing::Values (HostSetting { "V73EditorNeverOpened", Model::ardour73, RunLoop::none, Editor::never },
                                           HostSetting { "V73EditorOpen", Model::ardour73, RunLoop::none, Editor::open },
                                           HostSetting { "V73EditorOpenedAndClosed", Model::ardour73, RunLoop::none, Editor::openedAndClosed },
                                           HostSetting { "V74To86EditorNeverOpened", Model::ardour74to86, RunLoop::none, Editor::never },
                                           HostSetting { "V74To86EditorOpen", Model::ardour74to86, RunLoop::none, Editor::open },
                                           HostSetting { "V74To86EditorOpenedAndClosed", Model::ardour74to86, RunLoop::none,
                                                         Editor::openedAndClosed }),
                          hostSettingName);
} // namespace
} // namespace tarvo::test
