#include "online/OnlineJobs.h"

namespace tarvo::online
{
namespace
{
constexpr int kFinishedJobWaitMs = 1000; // a finished job's thread only has to wind down
constexpr int kStopJobWaitMs = 6000;     // a running request is cancelled well within this

bool isRunning (const Job& job)
{
    return job.isThreadRunning() && ! job.bodyHasReturned();
}
} // namespace

Job::Job (std::function<void()> function)
    : juce::Thread ("TARVO-20 online"), body (std::move (function))
{
}

Job::~Job()
{
    stopThread (kStopJobWaitMs);
}

void Job::run()
{
    if (body)
        body();
    bodyDone = true;
}

JobSlot& updateJobSlot()
{
    static JobSlot slot;
    return slot;
}

bool startJob (JobSlot& slot, std::function<void()> function)
{
    const std::lock_guard<std::mutex> lock (slot.mutex);
    if (slot.job != nullptr && isRunning (*slot.job))
        return false;

    if (slot.job != nullptr)
    {
        // The body has returned, so the thread ends by itself; waiting for it instead of a short
        // stop keeps JUCE from killing a thread that is merely slow to wind down on a busy machine.
        slot.job->waitForThreadToExit (kFinishedJobWaitMs);
        slot.job.reset();
    }

    slot.job = std::make_unique<Job> (std::move (function));
    slot.job->startThread();
    return true;
}

bool stopAllJobs()
{
    auto& slot = updateJobSlot();
    const std::lock_guard<std::mutex> lock (slot.mutex);
    if (slot.job == nullptr)
        return true;

    const bool endedByItself = slot.job->stopThread (kStopJobWaitMs);
    slot.job.reset();
    return endedByItself;
}

bool hasRunningJob()
{
    auto& slot = updateJobSlot();
    const std::lock_guard<std::mutex> lock (slot.mutex);
    return slot.job != nullptr && isRunning (*slot.job);
}
} // namespace tarvo::online
