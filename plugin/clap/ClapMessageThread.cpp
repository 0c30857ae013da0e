// The JUCE message loop in a CLAP host: a private message thread.
//
// The processor needs JUCE's message thread with or without an editor (its timer reports latency
// and releases Unit Link; async updates load programs). A CLAP host has no notion of it, so the
// library runs its own, as JUCE's Linux VST3 wrapper does when the host offers no run loop: JUCE
// is initialised for the library's lifetime and a thread of ours becomes the message thread,
// dispatching timers and async messages. The host's main thread is therefore NOT JUCE's message
// thread: the adapter takes a juce::MessageManagerLock around the main-thread calls that touch the
// processor (creation, destruction, activation, layout, state), and everything the processor
// reports from the message thread reaches the host through thread-safe requests (request_flush,
// request_callback, request_restart).
//
// JUCE's own plug-in message thread polls its queue every millisecond (about 1000 wake-ups a second
// for an instance that does nothing). Ours sleeps in poll() on every descriptor JUCE's event loop
// watches: the message queue's socket (posted messages, the Timer thread's ticks, MessageManagerLock),
// the X connection and whatever is registered later (the processor's eventfd wake). An idle
// instance therefore sleeps until there is work.
//
// JUCE hands X events on only when the connection's descriptor is readable. Every X call that waits
// for the server's answer (a pointer query, a property read, a sync) reads the events that have
// arrived meanwhile into Xlib's queue, and the descriptor no longer announces them: an open menu
// queries the pointer 20 times a second from a timer, so the click that should close it can land
// there, as can the Expose of a window that has just grown. Before it sleeps, the thread therefore
// hands on whatever Xlib has queued, as the descriptor's callback would.
//
// JUCE also leaves many X requests in Xlib's output buffer (a window's paint, a focus request, a
// window mapped); they reach the server only with the next call that flushes. Its windows' frame
// timers rest between repaints, so no later call may come: the same step before the thread sleeps
// sends the buffer first (the paint's completion then arrives as an event).

// Only the GUI module here: the X11 headers it pulls in for the message thread define macros
// (None, Status ...) that the other modules' headers do not survive.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1 // the X connection is opened on the message thread
#include <juce_gui_basics/juce_gui_basics.h>
#include "juce_events/native/juce_linux_EventLoopInternal.h"

#include "plugin/clap/ClapMessageThread.h"

#include <memory>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace juce
{
// JUCE's Linux message dispatch (juce_linux_Messaging.cpp): runs whatever is ready, never blocks
// when told to return.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace tarvo::clap
{
namespace
{
// Sends the requests in Xlib's output buffer to the server, then hands on the events Xlib holds or
// can read without waiting, through the X connection's own callback; false when there are none (or
// no X connection). Message thread only. The VST3 wrapper's thread has its twin, of the same name,
// in its patched JUCE copy (x11-flush-when-idle.patch), which this adapter does not compile.
bool flushXAndHandOnQueuedEvents()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    auto* display = windowSystem != nullptr ? windowSystem->getDisplay() : nullptr;
    if (display == nullptr)
        return false;

    auto& x11 = *juce::X11Symbols::getInstance();
    {
        const juce::XWindowSystemUtilities::ScopedXLock xLock;
        if (x11.xPending (display) == 0) // flushes the output buffer first
            return false;
    }
    juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (x11.xConnectionNumber (display));
    return true;
}

class BlockingMessageThread final : public juce::Thread, private juce::LinuxEventLoopInternal::Listener
{
public:
    BlockingMessageThread() : juce::Thread ("TARVO-20 Message Thread")
    {
        wakeFd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        startThread (Priority::high);
        started.wait (10000); // the message manager knows its thread before anyone posts to it
    }

    ~BlockingMessageThread() override
    {
        signalThreadShouldExit();
        wake();
        stopThread (-1);
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);
        if (wakeFd >= 0)
            ::close (wakeFd);
    }

private:
    void run() override
    {
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        juce::XWindowSystem::getInstance();
        started.signal();

        while (! threadShouldExit())
            if (! juce::dispatchNextMessageOnSystemQueue (true) && ! flushXAndHandOnQueuedEvents())
                waitForWork();
    }

    // Polls JUCE's descriptors without holding the event loop's lock, so a thread that registers a
    // descriptor (or a host run loop asking for them) never waits for this sleep to end.
    void waitForWork()
    {
        const auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
        pollFds.clear();
        pollFds.push_back ({ wakeFd, POLLIN, 0 });
        for (const auto fd : fds)
            pollFds.push_back ({ fd, POLLIN, 0 });

        if (::poll (pollFds.data(), static_cast<nfds_t> (pollFds.size()), -1) > 0
            && pollFds.front().revents != 0)
        {
            uint64_t count = 0;
            [[maybe_unused]] const auto got = ::read (wakeFd, &count, sizeof (count));
        }
    }

    void wake() noexcept
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (wakeFd, &one, sizeof (one));
    }

    // Any thread: the set of descriptors changed, so the sleep starts again with the new set.
    void fdCallbacksChanged() override { wake(); }

    juce::WaitableEvent started;
    std::vector<pollfd> pollFds;
    int wakeFd = -1;
};

struct JuceLibrary
{
    juce::ScopedJuceInitialiser_GUI initialiser; // first: the message manager
    BlockingMessageThread messageThread;         // then the thread that becomes its message thread

    ~JuceLibrary() { juce::MessageManager::getInstance()->stopDispatchLoop(); }
};

std::unique_ptr<JuceLibrary> library;
int users = 0;
} // namespace

void acquireJuce()
{
    if (users++ == 0)
        library = std::make_unique<JuceLibrary>();
}

void releaseJuce()
{
    if (users > 0 && --users == 0)
        library.reset();
}
} // namespace tarvo::clap
