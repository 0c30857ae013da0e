#include "editor/OnlineJobHooks.h"

#include "online/OnlineJobs.h"
#include "online/UpdateChecker.h"

#include <JuceHeader.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace tarvo::editor
{
namespace
{
// One helper thread that joins the online jobs whenever asked, off the message thread. Being a
// static, it is destroyed when the library unloads, and waits for a join in progress first, so no
// thread runs code of an unloaded library. Requests that arrive during a join are served by one
// more join afterwards.
class JobJoiner
{
public:
    ~JobJoiner()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            quit = true;
        }
        wake.notify_one();
        if (worker.joinable())
            worker.join();
    }

    void start (std::function<void()> join)
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            joinJobs = std::move (join);
            requested = true;
            if (! worker.joinable())
                worker = std::thread ([this] { run(); });
        }
        wake.notify_one();
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock (mutex);
        for (;;)
        {
            wake.wait (lock, [this] { return requested || quit; });
            if (requested)
            {
                requested = false;
                auto join = joinJobs;
                lock.unlock();
                join();
                lock.lock();
                continue;
            }
            return;
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> joinJobs;
    bool requested = false, quit = false;
    std::thread worker;
};

JobJoiner& joiner()
{
    static JobJoiner instance;
    return instance;
}
} // namespace

OnlineJobHooks& onlineJobHooks()
{
    static OnlineJobHooks hooks { [] { online::UpdateChecker::getInstance().checkIfDue(); },
                                  [] { online::requestStopAllJobs(); },
                                  [] { online::stopAllJobs(); } };
    return hooks;
}

void checkForUpdatesIfDue()
{
    if (auto& hooks = onlineJobHooks(); hooks.checkIfDue)
        hooks.checkIfDue();
}

void stopOnlineJobs()
{
    auto& hooks = onlineJobHooks();
    if (hooks.requestStop)
        hooks.requestStop();
    if (hooks.waitForStop)
        joiner().start (hooks.waitForStop);
}
} // namespace tarvo::editor
