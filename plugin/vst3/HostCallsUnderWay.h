#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tarvo::vst3
{
// The host's own work as the host sees it: its calls into the plug-in (a state, a value, the
// processing set up; not the audio thread's process), and the short gaps between the calls of one
// piece of work. A preset load is many calls (the component's state, the controller's, one read per
// value) with the host's own work in between, which may not hold any lock of the host's across the
// whole load (Ardour 7.4 to 8.6 writes its copies of the values there with none, and expects a
// restart only from inside the load, on its thread). A thread of the plug-in's own therefore calls
// into the host only once the host has been quiet for longer than any gap inside one of its loads
// (quietBeforeOurCall). A host that keeps calling (one that reads every value every few
// milliseconds) is never that quiet: past longestWaitForQuiet it is called in the first moment no
// call of its own is under way. A call the host makes on the waiting thread's own behalf (its
// answer inside one of that thread's calls, or a write-back of one of the plug-in's own values) is
// no work of its own. The host never waits here, so none of its locks can stand against ours; a
// host's call costs a few atomic steps, and a lock only to wake the thread that waits.
//
// What holds: the waiting thread begins a call only when no call of the host's is under way and
// the last ended at least quietBeforeOurCall before (or, past the longest wait, only when none is
// under way). A call the host begins after that look may still run beside the plug-in's: the host
// decides when it calls, and it is never made to wait for the plug-in.
class HostCallsUnderWay
{
public:
    using Clock = std::chrono::steady_clock;
    // Ardour's preset loads took 1.2 to 2.4 ms from their first call to their last, with gaps far
    // shorter between: 50 ms leaves room for a loading thread that a busy machine holds up.
    static constexpr std::chrono::milliseconds quietBeforeOurCall { 50 };
    // A host that calls without rest still hears every change within a quarter of a second.
    static constexpr std::chrono::milliseconds longestWaitForQuiet { 250 };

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
                calls->end (isHostsOwnWork);
        }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

        // The call only answers the plug-in's own (a value it sent, written back): once it has
        // ended, it leaves the host as quiet as it found it.
        void answersThePlugInsOwnCall() noexcept { isHostsOwnWork = false; }

    private:
        HostCallsUnderWay* const calls;
        bool isHostsOwnWork = true;
    };

    // Whether the thread that waits may call the host at `now`, having begun to wait at
    // `waitBegan`; else how long to wait before it looks again (zero: until a call under way ends).
    // Any thread.
    struct Answer
    {
        bool mayCall;
        Clock::duration lookAgainAfter;
    };
    Answer mayCallAt (Clock::time_point now, Clock::time_point waitBegan) const noexcept
    {
        if (underWay.load() != 0)
            return { false, Clock::duration::zero() };
        const auto quietFor = now - Clock::time_point (Clock::duration (lastWorkEnded.load()));
        const auto waitedFor = now - waitBegan;
        if (quietFor >= quietBeforeOurCall || waitedFor >= longestWaitForQuiet)
            return { true, Clock::duration::zero() };
        return { false, std::min<Clock::duration> (quietBeforeOurCall - quietFor, longestWaitForQuiet - waitedFor) };
    }

    // Returns once the thread may call the host (true), or once stopped (false). One thread waits,
    // from waitBegan on (kept across its looks: a host that keeps calling is not waited for again).
    bool waitUntilQuiet (Clock::time_point waitBegan)
    {
        std::unique_lock<std::mutex> lock (waitLock);
        waiting.store (true);
        for (;;)
        {
            if (stopped.load())
                break;
            const auto answer = mayCallAt (Clock::now(), waitBegan);
            if (answer.mayCall)
                break;
            if (answer.lookAgainAfter == Clock::duration::zero())
                changed.wait (lock); // a call's end wakes it
            else
                changed.wait_for (lock, answer.lookAgainAfter);
        }
        waiting.store (false);
        return ! stopped.load();
    }

    bool any() const noexcept { return underWay.load() != 0; }

    // Whoever waits returns, and every later wait returns at once.
    void stop()
    {
        stopped.store (true);
        const std::lock_guard<std::mutex> lock (waitLock);
        changed.notify_all();
    }

private:
    // Lock-free unless a thread waits: the lock orders the wake-up after its look at the count.
    void end (bool isHostsOwnWork)
    {
        if (isHostsOwnWork)
            lastWorkEnded.store (Clock::now().time_since_epoch().count());
        if (underWay.fetch_sub (1) != 1 || ! waiting.load())
            return;
        const std::lock_guard<std::mutex> lock (waitLock);
        changed.notify_all();
    }

    std::atomic<int> underWay { 0 };
    std::atomic<Clock::rep> lastWorkEnded { 0 }; // the host's last call that was its own work
    std::atomic<bool> waiting { false }, stopped { false };
    std::mutex waitLock; // held only to wait and to wake, never across a call
    std::condition_variable changed;
};
} // namespace tarvo::vst3
