#pragma once

#include "plugin/vst3/HostCallGate.h"

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace tarvo::vst3
{
// The event handler a host's run loop calls on its thread: a descriptor that wake() makes readable.
// A loop may still call a handler it found ready in its turn after an earlier callback of that turn
// unregistered it (JUCE 8's hosts do, and free the loop with the instance), so a waker never goes
// while the library is loaded: detach() ends what it calls and closes its descriptor, and the
// object stays, answering nothing, until the library unloads.
class RunLoopWaker final : public Steinberg::Linux::IEventHandler
{
public:
    // onReady runs on the loop's thread once the descriptor is readable, until detach().
    static RunLoopWaker* make (std::function<void()> onReady)
    {
        auto* waker = new RunLoopWaker (std::move (onReady));
        kept().add (waker);
        return waker;
    }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::Linux::IEventHandler::iid)
            || Steinberg::FUnknownPrivate::iidEqual (iid, Steinberg::FUnknown::iid))
        {
            addRef();
            *obj = this;
            return Steinberg::kResultOk;
        }
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return (Steinberg::uint32) ++refCount; }
    Steinberg::uint32 PLUGIN_API release() override
    {
        const auto left = --refCount;
        if (left == 0)
            delete this;
        return (Steinberg::uint32) left;
    }

    // The host's run loop, on its thread.
    void PLUGIN_API onFDIsSet (Steinberg::Linux::FileDescriptor) override
    {
        const HostCallGate::Call call (gate);
        if (! call.mayGoOn())
            return;
        std::uint64_t count = 0;
        [[maybe_unused]] const auto bytes = ::read (fd, &count, sizeof (count));
        onReady();
    }

    // Any thread but the audio thread: the loop calls back soon. Through the gate, so that no
    // write reaches a descriptor number detach() has closed and the system given to another file.
    void wake()
    {
        const HostCallGate::Call call (gate);
        const std::uint64_t one = 1;
        if (call.mayGoOn())
            [[maybe_unused]] const auto bytes = ::write (fd, &one, sizeof (one));
    }

    int descriptor() const noexcept { return fd; }

    // Once no loop holds it registered: a call under way on another thread returns first, and no
    // later call reaches onReady.
    void detach()
    {
        gate.closeAndWait();
        if (! closed.exchange (true))
            ::close (fd);
    }

private:
    explicit RunLoopWaker (std::function<void()> ready)
        : onReady (std::move (ready)), fd (::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~RunLoopWaker()
    {
        if (! closed.exchange (true))
            ::close (fd);
    }

    // Every waker made, one reference each, let go when the library unloads.
    class Kept
    {
    public:
        ~Kept()
        {
            for (auto* waker : wakers)
                waker->release();
        }
        void add (RunLoopWaker* waker)
        {
            const std::lock_guard<std::mutex> lock (keptLock);
            wakers.push_back (waker);
        }

    private:
        std::mutex keptLock;
        std::vector<RunLoopWaker*> wakers;
    };
    static Kept& kept()
    {
        static Kept all;
        return all;
    }

    const std::function<void()> onReady;
    HostCallGate gate;
    const int fd;
    std::atomic<bool> closed { false };
    std::atomic<int> refCount { 1 };
};
} // namespace tarvo::vst3
