#pragma once

#include <functional>

// The editor's way to the update checker's background work: the daily check when a window opens
// and the end of every online job when the last window closes. The hooks start out wired to the
// process's update checker; a test may replace them.
namespace tarvo::editor
{
struct OnlineJobHooks
{
    std::function<void()> checkIfDue;  // message thread; starts the day's check when it is due
    std::function<void()> requestStop; // message thread; asks every running job to finish soon
    std::function<void()> waitForStop; // any thread; joins the jobs (up to 6000 ms each) and frees them
};

OnlineJobHooks& onlineJobHooks();

void checkForUpdatesIfDue();

// Tells the jobs to stop at once, then joins them on a helper thread, so the host's UI thread,
// which closes the editor, never waits for a network request to time out. The library's unload
// waits for a join in progress.
void stopOnlineJobs();
} // namespace tarvo::editor
