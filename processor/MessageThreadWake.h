#pragma once

#include <atomic>
#include <functional>

namespace tarvo
{
// Wakes the message thread from any thread, the audio thread included, without a lock or an
// allocation. The first request() after a release() writes one count to an eventfd that JUCE's
// Linux event loop watches (the plug-in's own blocking message thread, or the host's run loop that
// JUCE hands its descriptors to); the message thread then runs the callback. Further requests only
// find the flag already set, so a caller that requests on every change costs one atomic exchange,
// and a wake costs one non-blocking write() per idle-to-busy transition, never per block.
// Construction and destruction on the message thread (or with the message manager locked).
class MessageThreadWake final
{
public:
    explicit MessageThreadWake (std::function<void()> onWake);
    ~MessageThreadWake();

    // Any thread. Returns whether this call woke the message thread.
    bool request() noexcept;
    // Message thread: the work is done; the next request wakes again.
    void release() noexcept { requested.store (false); }

private:
    void handleWake();

    std::function<void()> onWake;
    std::atomic<bool> requested { false };
    int fd = -1;
};
} // namespace tarvo
