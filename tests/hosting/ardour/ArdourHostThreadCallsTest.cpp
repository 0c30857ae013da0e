// The calls the plug-in makes into a VST3 host in a host the plug-in takes for Ardour (this
// executable's name says "ardour"): Ardour 7 holds its process lock across all the calls of a
// preset load, and its restartComponent takes that lock again, so no restart may reach it during a
// load (it would stop Ardour for good). Restarts reach it through a run loop only: the editor's
// frame, or the one its component handler offers once a plug-in window has been made in the
// process; without either they wait, while the plug-in's edits still arrive in its calls.
#include "tests/hosting/threads/HostThreadCallsFixture.h"

namespace tarvo::test
{
namespace
{
using RunLoop = RecordingHost::RunLoop;

class ArdourHostThreadCalls : public HostThreadCalls
{
protected:
    void check (const HostCall& c) override
    {
        EXPECT_FALSE (c.kind == HostCall::Kind::restart && c.duringALoad) << describe (c) << " during a preset load";
    }
};

TEST_P (ArdourHostThreadCalls, NoRestartDuringALoadAndEveryCallOnTheHostsThread)
{
    runEverySource();
}

INSTANTIATE_TEST_SUITE_P (Ardour, ArdourHostThreadCalls,
                          testing::Values (HostSetting { "NoPluginWindowYet", RunLoop::none, false, false },
                                           HostSetting { "RunLoopFromTheComponentHandler", RunLoop::componentHandler, false, true },
                                           HostSetting { "EditorOpen", RunLoop::none, true, true }),
                          hostSettingName);
} // namespace
} // namespace tarvo::test
