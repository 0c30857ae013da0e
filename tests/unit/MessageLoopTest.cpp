// The message loop the plug-ins and the test hosts share (JUCE's, with our mends): a descriptor's
// callback unregistered during a round is not called, and the message manager's lock can be taken
// from another thread over and over while the loop runs.
#include "tests/support/EventWait.h"

#include <JuceHeader.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace tarvo::test
{
namespace
{
void runLoopUntil (const std::function<bool()>& done)
{
    ASSERT_TRUE (waitFor (done, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); }));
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

    runLoopUntil ([&] { return lowerCalls.load() > 0; });
    EXPECT_EQ (lowerCalls.load(), 1);
    EXPECT_EQ (higherCalls.load(), 0);
}

// A host's thread that takes the lock (a CLAP host's activate does) must find it released cleanly
// each time; ThreadSanitizer showed the waiting thread leaving while the loop still signalled it.
TEST (MessageLoop, AnotherThreadTakesTheMessageManagerLockOverAndOver)
{
    constexpr int rounds = 300;
    std::atomic<int> taken { 0 };
    std::thread host ([&] {
        for (int i = 0; i < rounds; ++i)
        {
            const juce::MessageManagerLock lock;
            if (lock.lockWasGained())
                ++taken;
        }
    });
    runLoopUntil ([&] { return taken.load() == rounds; });
    host.join();
    EXPECT_EQ (taken.load(), rounds);
}
} // namespace
} // namespace tarvo::test
