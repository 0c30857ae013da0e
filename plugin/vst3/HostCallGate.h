#pragma once

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo::vst3
{
// Counts the calls into the host under way through one way in (a thread of ours, a host's run loop),
// so that whoever closes that way can wait until none is under way, without any lock held across a
// call. A call under way on the closing thread itself (the host calling us back from inside it) is
// not waited for. Any thread.
class HostCallGate
{
public:
    // Keeps the gate entered for its length, unless it was closed.
    class Call
    {
    public:
        explicit Call (HostCallGate& g) : gate (g.enter() ? &g : nullptr) {}
        ~Call()
        {
            if (gate != nullptr)
                gate->leave();
        }
        Call (const Call&) = delete;
        Call& operator= (const Call&) = delete;

        bool mayGoOn() const noexcept { return gate != nullptr; }

    private:
        HostCallGate* gate;
    };

    // No call enters any more; returns once the calls under way on other threads have returned.
    void closeAndWait()
    {
        std::unique_lock<std::mutex> lock (callsLock);
        closed = true;
        const auto self = std::this_thread::get_id();
        allLeft.wait (lock, [this, self] { return std::all_of (underWay.begin(), underWay.end(), [self] (auto id) { return id == self; }); });
    }

    void open()
    {
        const std::lock_guard<std::mutex> lock (callsLock);
        closed = false;
    }

private:
    bool enter()
    {
        const std::lock_guard<std::mutex> lock (callsLock);
        if (closed)
            return false;
        underWay.push_back (std::this_thread::get_id());
        return true;
    }

    void leave()
    {
        {
            const std::lock_guard<std::mutex> lock (callsLock);
            underWay.erase (std::find (underWay.begin(), underWay.end(), std::this_thread::get_id()));
        }
        allLeft.notify_all();
    }

    std::mutex callsLock; // held only to count, never across a call into the host
    std::condition_variable allLeft;
    std::vector<std::thread::id> underWay;
    bool closed = false;
};
} // namespace tarvo::vst3
