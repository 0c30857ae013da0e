#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace tarvo::vst3
{
// A thread of the plug-in's own that makes the calls into a host for as long as no run loop of the
// host's serves, as plug-ins on Linux do (what of them each host takes from it: see HostCallQueue):
// as soon as something is posted, and whether or not the host ever calls the plug-in again. Started
// by the first post; stop() ends it. Holds no lock while it sends.
class HostCallSender
{
public:
    explicit HostCallSender (std::function<void()> sendWhatWaits) : send (std::move (sendWhatWaits)) {}
    ~HostCallSender() { stop(); }

    // Any thread but the audio thread.
    void post()
    {
        {
            const std::lock_guard<std::mutex> lock (wakeLock);
            if (stopping)
                return;
            due = true;
            if (! thread.joinable())
                thread = std::thread ([this] { run(); });
        }
        wakeUp.notify_one();
    }

    // Whether the calling thread is this sender's (any thread).
    bool isThisThread() const noexcept { return senderThread.load() == std::this_thread::get_id(); }

    // Returns once the thread has ended; a send under way returns first. Not from the thread
    // itself.
    void stop()
    {
        {
            const std::lock_guard<std::mutex> lock (wakeLock);
            stopping = true;
        }
        wakeUp.notify_one();
        if (thread.joinable())
            thread.join();
    }

private:
    void run()
    {
        pthread_setname_np (pthread_self(), "TARVO-20 host");
        senderThread.store (std::this_thread::get_id());
        std::unique_lock<std::mutex> lock (wakeLock);
        for (;;)
        {
            wakeUp.wait (lock, [this] { return due || stopping; });
            if (stopping)
                return;
            due = false;
            lock.unlock();
            send();
            lock.lock();
        }
    }

    const std::function<void()> send;
    std::mutex wakeLock; // held only to wait and to post, never across send
    std::condition_variable wakeUp;
    bool due = false, stopping = false;
    std::thread thread;
    std::atomic<std::thread::id> senderThread {};
};
} // namespace tarvo::vst3
