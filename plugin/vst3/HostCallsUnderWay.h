#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarvo::vst3
{
// The host's own work as the host sees it: its calls into the plug-in (a state, a value, the
// processing set up; not the audio thread's process), and the short gaps between the calls of one
// piece of work. A preset load is many calls (the component's state, the controller's, one read per
// value) with the host's own work in between, which may not hold any lock of the host's across the
// whole load (Ardour 7.4 to 8.6 writes its copies of the values there with none, and expects a
// restart only from inside the load, on its thread). A thread of the plug-in's own therefore calls
// into the host only while no call of the host's is under way, and once the last call that changed
// something (a state, a value, the processing; not a read) is longer ago than any gap inside one of
// its loads (quietBeforeOurCall): the reads that end a load come right after its last change. A
// host that keeps changing things (a JUCE host flushing automation into the controller 60 times a
// second, one that writes values on its audio thread) is never that quiet: unless it must be waited
// for however long that takes (Ardour, whose loads a call may never land in), it is called at the
// first moment none of its calls is under way once longestWaitForQuiet has passed. A call the host
// makes on the waiting thread's own behalf (its answer inside one of that thread's calls, or a
// write-back of one of the plug-in's own values) is no work of its own. The host never waits here,
// so none of its locks can stand against ours; a host's call costs a few atomic steps, and a lock
// only to wake the thread that waits.
//
// What holds: the waiting thread begins a call only when no call of the host's is under way and the
// last that changed something ended at least quietBeforeOurCall before (or, past the longest wait,
// only when none is under way). A call the host begins after that look may still run beside the
// plug-in's: the host decides when it calls, and it is never made to wait for the plug-in.
class HostCallsUnderWay
{
public:
    using Clock = std::chrono::steady_clock;
    // Ardour's preset loads took 1.2 to 2.4 ms from their first call to their last, with gaps far
    // shorter between: 50 ms leaves room for a loading thread that a busy machine holds up.
    static constexpr std::chrono::milliseconds quietBeforeOurCall { 50 };
    // A host that keeps changing things still hears every change within a quarter of a second.
    static constexpr std::chrono::milliseconds longestWaitForQuiet { 250 };

    enum class Call { reads, changes };

    // The length of one host call (nested calls count each); with null, nothing is counted.
    class Scope
    {
    public:
        Scope (HostCallsUnderWay* c, Call call) : calls (c), endsAQuietSpell (call == Call::changes)
        {
            if (calls != nullptr)
                calls->underWay.fetch_add (1);
        }
        ~Scope()
        {
            if (calls != nullptr)
                calls->end (endsAQuietSpell);
        }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

        // The call only answers the plug-in's own (a value it sent, written back): once it has
        // ended, it leaves the host as quiet as it found it.
        void answersThePlugInsOwnCall() noexcept { endsAQuietSpell = false; }

    private:
        HostCallsUnderWay* const calls;
        bool endsAQuietSpell;
    };

    // Whether the thread that waits may call the host at `now`; quiet is no longer waited for from
    // stopWaitingForQuietAt on (Clock::time_point::max(): waited for however long it takes). Else
    // how long to wait before looking again (zero: until a call under way ends). Any thread.
    struct Answer
    {
        bool mayCall;
        Clock::duration lookAgainAfter;
    };
    Answer mayCallAt (Clock::time_point now, Clock::time_point stopWaitingForQuietAt) const noexcept
    {
        if (underWay.load() != 0)
            return { false, Clock::duration::zero() };
        const auto quietUntil = Clock::time_point (Clock::duration (lastChangeEnded.load())) + quietBeforeOurCall;
        const auto until = std::min (quietUntil, stopWaitingForQuietAt);
        if (now >= until)
            return { true, Clock::duration::zero() };
        return { false, until - now };
    }

    // Returns once the thread may call the host (true), or once stopped (false). One thread waits.
    bool waitUntilQuiet (Clock::time_point stopWaitingForQuietAt)
    {
        std::unique_lock<std::mutex> lock (waitLock);
        waiting.store (true);
        for (;;)
        {
            if (stopped.load())
                break;
            const auto answer = mayCallAt (Clock::now(), stopWaitingForQuietAt);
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

    // Whoever waits returns, and every later wait returns at once.
    void stop()
    {
        stopped.store (true);
        const std::lock_guard<std::mutex> lock (waitLock);
        changed.notify_all();
    }

private:
    // Lock-free unless a thread waits: the lock orders the wake-up after its look at the count.
    void end (bool endsAQuietSpell)
    {
        if (endsAQuietSpell)
            lastChangeEnded.store (Clock::now().time_since_epoch().count());
        if (underWay.fetch_sub (1) != 1 || ! waiting.load())
            return;
        const std::lock_guard<std::mutex> lock (waitLock);
        changed.notify_all();
    }

    std::atomic<int> underWay { 0 };
    std::atomic<Clock::rep> lastChangeEnded { 0 }; // the host's last call that changed something
    std::atomic<bool> waiting { false }, stopped { false };
    std::mutex waitLock; // held only to wait and to wake, never across a call
    std::condition_variable changed;
};
} // namespace tarvo::vst3
