#include "processor/MessageThreadWake.h"

#include <JuceHeader.h>

#include <sys/eventfd.h>
#include <unistd.h>

namespace tarvo
{
MessageThreadWake::MessageThreadWake (std::function<void()> callback)
    : onWake (std::move (callback)), link (std::make_shared<Link>())
{
    fd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    jassert (fd >= 0);
    if (fd < 0)
        return;
    link->owner = this;
    juce::LinuxEventLoop::registerFdCallback (fd, [link = link] (int)
    {
        if (auto* owner = link->owner.load())
            owner->handleWake();
    });
}

MessageThreadWake::~MessageThreadWake()
{
    disconnect();
}

void MessageThreadWake::disconnect() noexcept
{
    link->owner = nullptr;
    if (fd < 0)
        return;
    juce::LinuxEventLoop::unregisterFdCallback (fd);
    ::close (fd);
    fd = -1;
}

bool MessageThreadWake::request() noexcept
{
    if (requested.exchange (true))
        return false;
    if (fd >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write (fd, &one, sizeof (one)); // never blocks: EFD_NONBLOCK
    }
    return true;
}

// Message thread. Reading resets the eventfd's count, so the descriptor stops being readable. A
// call that finds no count (a loop that runs its callbacks without asking poll()) is no wake.
void MessageThreadWake::handleWake()
{
    uint64_t count = 0;
    if (::read (fd, &count, sizeof (count)) == (ssize_t) sizeof (count))
        onWake();
}
} // namespace tarvo
