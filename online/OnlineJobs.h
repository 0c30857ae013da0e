#pragma once

#include <JuceHeader.h>

#include <functional>
#include <memory>
#include <mutex>

// The background job of the online services: one thread, "TARVO-20 online", that runs one
// function once. A job slot holds at most one job; a request made while its job runs is dropped,
// not queued.
namespace tarvo::online
{
class Job : public juce::Thread
{
public:
    explicit Job (std::function<void()> body);
    ~Job() override;

    // True once the body has returned (the thread may still be winding down).
    bool bodyHasReturned() const noexcept { return bodyDone.load(); }

    void run() override;

private:
    std::function<void()> body;
    std::atomic<bool> bodyDone { false };
};

struct JobSlot
{
    std::mutex mutex;
    std::unique_ptr<Job> job;
};

// The process-wide slot of the update check.
JobSlot& updateJobSlot();

// Starts the function on a new job in the slot, replacing a finished job. False (and the
// function discarded) while the slot's job is still running.
bool startJob (JobSlot& slot, std::function<void()> function);

// Asks the slot's job to stop, waits up to 6000 ms for it (then JUCE ends it forcibly), destroys
// it and empties the slot. True when the job ended by itself or there was none. The editor calls
// it when the last editor of the process closes; the update checker at library unload.
bool stopAllJobs();

// True while the slot of the update check holds a job whose body has not returned.
bool hasRunningJob();
} // namespace tarvo::online
