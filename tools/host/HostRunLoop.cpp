#include "tools/host/HostRunLoop.h"

#include <JuceHeader.h>

#include <pluginterfaces/gui/iplugview.h>

#include <map>
#include <memory>

namespace tarvo::host
{
namespace
{
using namespace Steinberg;

// The host's run loop (Linux::IRunLoop): file descriptors through the message loop's descriptor
// callbacks, timers as message-thread timers. One for the process, handed to every view, as hosts
// such as Ardour do: it outlives every view, so a plug-in that drops it when one view goes stops
// serving the others, as it would in such a host.
class HostRunLoop final : public Linux::IRunLoop
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = this, kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    // Owned by the process: outlives every reference a plug-in holds.
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        fds.insert ({ handler, fd });
        juce::LinuxEventLoop::registerFdCallback (fd, [handler] (int f) { handler->onFDIsSet (f); });
        return kResultOk;
    }

    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler* handler) override
    {
        const auto [first, last] = fds.equal_range (handler);
        for (auto it = first; it != last; ++it)
            juce::LinuxEventLoop::unregisterFdCallback (it->second);
        fds.erase (first, last);
        return kResultOk;
    }

    tresult PLUGIN_API registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval ms) override
    {
        auto& timer = timers[handler];
        timer = std::make_unique<HandlerTimer> (*handler);
        timer->startTimer ((int) ms);
        return kResultOk;
    }

    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler* handler) override
    {
        timers.erase (handler);
        return kResultOk;
    }

private:
    struct HandlerTimer final : juce::Timer
    {
        explicit HandlerTimer (Linux::ITimerHandler& h) : handler (h) {}
        ~HandlerTimer() override { stopTimer(); }
        void timerCallback() override { handler.onTimer(); }
        Linux::ITimerHandler& handler;
    };

    std::multimap<Linux::IEventHandler*, Linux::FileDescriptor> fds;
    std::map<Linux::ITimerHandler*, std::unique_ptr<HandlerTimer>> timers;
};
} // namespace

// Never destroyed: it lives as long as the process, as a host's main loop does, and so never
// touches the message loop after JUCE has shut down.
Linux::IRunLoop& processRunLoop()
{
    static auto* loop = new HostRunLoop();
    return *loop;
}
} // namespace tarvo::host
