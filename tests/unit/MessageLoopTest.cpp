// The message loop the plug-ins and the test hosts share (JUCE's, with our mends): a descriptor's
// callback unregistered during a round is not called, and the message manager's lock can be taken
// from another thread over and over while the loop runs.
#include "tests/support/EventWait.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace tarvo::test
{
namespace
{
// False when done() has not come true within the event bound.
bool runLoopUntil (const std::function<bool()>& done)
{
    return waitFor (done, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); });
}

struct ReadySocket
{
    ReadySocket()
    {
        EXPECT_EQ (::socketpair (AF_LOCAL, SOCK_STREAM, 0, ends), 0);
        const char byte = 1;
        EXPECT_EQ (::write (ends[1], &byte, 1), 1); // readable from now on
    }
    ~ReadySocket()
    {
        ::close (ends[0]);
        ::close (ends[1]);
    }
    int readEnd() const { return ends[0]; }

    int ends[2] {};
};

// A host that deletes a plug-in instance from one descriptor's callback unregisters the
// instance's descriptors, which may be ready in the same round; their owner is gone.
TEST (MessageLoop, ACallbackUnregisteredEarlierInTheSameRoundIsNotCalled)
{
    ReadySocket first, second;
    // Ready descriptors are called in the order of their numbers.
    const int lower = std::min (first.readEnd(), second.readEnd());
    const int higher = std::max (first.readEnd(), second.readEnd());
    std::atomic<int> lowerCalls { 0 }, higherCalls { 0 };

    juce::LinuxEventLoop::registerFdCallback (higher, [&] (int) { ++higherCalls; });
    juce::LinuxEventLoop::registerFdCallback (lower, [&] (int fd) {
        ++lowerCalls;
        juce::LinuxEventLoop::unregisterFdCallback (higher);
        juce::LinuxEventLoop::unregisterFdCallback (fd);
    });

    const bool called = runLoopUntil ([&] { return lowerCalls.load() > 0; });
    if (! called)
    {
        // Both callbacks point into this frame: later tests run the same loop.
        juce::LinuxEventLoop::unregisterFdCallback (higher);
        juce::LinuxEventLoop::unregisterFdCallback (lower);
    }
    ASSERT_TRUE (called);
    EXPECT_EQ (lowerCalls.load(), 1);
    EXPECT_EQ (higherCalls.load(), 0);
}

// A host's thread that takes the message manager's lock a number of times.
struct LockTakingHost : juce::Thread
{
    LockTakingHost() : juce::Thread ("host taking the message manager lock") {}
    ~LockTakingHost() override { stopThread (-1); }

    void run() override
    {
        for (int i = 0; i < rounds && ! threadShouldExit(); ++i)
        {
            // Told to exit, the lock stops waiting (MessageManagerLock aborts its wait).
            const juce::MessageManagerLock lock (this);
            if (lock.lockWasGained())
                ++taken;
        }
    }

    static constexpr int rounds = 300;
    std::atomic<int> taken { 0 };
};

// A host's thread that takes the lock (a CLAP host's activate does) must find it released cleanly
// each time; ThreadSanitizer showed the waiting thread leaving while the loop still signalled it.
TEST (MessageLoop, AnotherThreadTakesTheMessageManagerLockOverAndOver)
{
    auto host = std::make_unique<LockTakingHost>();
    ASSERT_TRUE (host->startThread());
    const bool allTaken = runLoopUntil ([&] { return host->taken.load() == LockTakingHost::rounds; });
    // A round that never gets the lock would leave the host waiting for good: it gives up when
    // told, and the loop runs on meanwhile (a round it is in still needs it).
    host->signalThreadShouldExit();
    if (! runLoopUntil ([&] { return ! host->isThreadRunning(); }))
    {
        // Waiting on would hang the suite: leave the thread (and what it uses) behind instead.
        static_cast<void> (host.release());
        FAIL() << "the host's thread did not end within the event bound";
    }
    EXPECT_TRUE (allTaken) << host->taken.load() << " of " << LockTakingHost::rounds
                           << " rounds took the lock";
}
} // namespace
} // namespace tarvo::test
