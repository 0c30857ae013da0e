// Every call the plug-in makes into a VST3 host arrives on the host's thread, in hosts that offer
// no run loop, one with their application context, or the editor's frame
// (tests/hosting/threads/HostThreadCallsFixture.h).
#include "tests/hosting/threads/HostThreadCallsFixture.h"

namespace tarvo::test
{
namespace
{
using RunLoop = RecordingHost::RunLoop;

TEST_P (HostThreadCalls, EveryCallIntoTheHostComesOnItsThread)
{
    runEverySource();
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostThreadCalls,
                          testing::Values (HostSetting { "NoRunLoopHeadless", RunLoop::none, false, true },
                                           HostSetting { "RunLoopInContextHeadless", RunLoop::applicationContext, false, true },
                                           HostSetting { "EditorOpen", RunLoop::none, true, true }),
                          hostSettingName);
} // namespace
} // namespace tarvo::test
