#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace tarvo::vst3
{
// Counts the host's calls into the plug-in under way (a state, a value, the processing set up;
// not the audio thread's process), so that a thread of the plug-in's own calls into the host only
// while none is: a host may hold a lock of its own across such a call, as Ardour does across all
// the calls of a preset load. The host never waits for that thread here, so none of its locks can
// stand against ours. Any thread: a host's call costs two atomic steps, and a lock only to wake
// the thread that waits.
class HostCallsUnderWay
{
public:
    // The length of one host call (nested calls count each); with null, nothing is counted.
    class Scope
    {
    public:
        explicit Scope (HostCallsUnderWay* c) : calls (c)
        {
            if (calls != nullptr)
                calls->underWay.fetch_add (1);
        }
        ~Scope()
        {
            if (calls != nullptr)
                calls->end();
        }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        HostCallsUnderWay* const calls;
    };

    // Returns once no host call is under way (true), or once stopped (false). One thread waits.
    bool waitUntilNone()
    {
        std::unique_lock<std::mutex> lock (waitLock);
        waiting.store (true);
        noneLeft.wait (lock, [this] { return underWay.load() == 0 || stopped.load(); });
        waiting.store (false);
        return ! stopped.load();
    }

    bool any() const noexcept { return underWay.load() != 0; }

    // Whoever waits returns, and every later wait returns at once.
    void stop()
    {
        stopped.store (true);
        const std::lock_guard<std::mutex> lock (waitLock);
        noneLeft.notify_all();
    }

private:
    // Lock-free unless a thread waits: the lock orders the wake-up after its look at the count.
    void end()
    {
        if (underWay.fetch_sub (1) != 1 || ! waiting.load())
            return;
        const std::lock_guard<std::mutex> lock (waitLock);
        noneLeft.notify_all();
    }

    std::atomic<int> underWay { 0 };
    std::atomic<bool> waiting { false }, stopped { false };
    std::mutex waitLock; // held only to wait and to wake, never across a call
    std::condition_variable noneLeft;
};
} // namespace tarvo::vst3
