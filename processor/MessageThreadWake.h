#pragma once

#include <atomic>
#include <functional>
#include <memory>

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

    // Message thread (or with the message manager locked): no callback runs from now on, not even
    // one the event loop had already picked before the descriptor went. The owner calls this
    // first thing in its destructor, before what the callback touches goes.
    void disconnect() noexcept;

    // Any thread. Returns whether this call woke the message thread.
    bool request() noexcept;
    // Message thread: the work is done; the next request wakes again.
    void release() noexcept { requested.store (false); }
    // Any thread: whether a request stands, made since the last release.
    bool isRequested() const noexcept { return requested.load(); }

private:
    // What the event loop's callback holds: JUCE's loop copies the callbacks of every ready
    // descriptor before it runs them, so a callback can run after its descriptor was unregistered.
    struct Link
    {
        std::atomic<MessageThreadWake*> owner { nullptr };
    };

    void handleWake();

    std::function<void()> onWake;
    std::atomic<bool> requested { false };
    std::shared_ptr<Link> link;
    int fd = -1;
};
} // namespace tarvo
