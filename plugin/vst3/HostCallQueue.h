#pragma once

// Included by JUCE's VST3 wrapper (cmake/juce-patches/vst3-host-thread-calls.patch), after JUCE's
// VST3 headers.
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

namespace tarvo::vst3
{
// What the plug-in tells a VST3 host through its component handler: restarts (values to read
// again, latency, dirty state) and the plug-in's own edits (begin, perform, end). A host takes
// those calls on its own thread only, the one that calls the edit controller and serves the host's
// run loop; JUCE's hosts, for one, queue a restart from another thread for their message loop,
// where it may outlive the instance. So nothing goes straight from another thread: it waits here
// until it can leave on the host's thread, and leaves from there
//  - through the host's run loop while the editor's frame offers one: a descriptor of ours wakes
//    it, and it calls us back on its thread once its own call under way has returned;
//  - else at the end of the next light call the host makes on its thread (a value written, read or
//    shown, the component activated).
// A host may hold a lock across its calls that its restart waits for: Ardour 7 holds its process
// lock across all the calls of a preset load (the program's value written, the state set, every
// value read back), and its restartComponent takes it again. There restarts leave through a run
// loop only: the frame's, or the one its component handler offers once a plug-in window has been
// made in the process, which lives as long as the process; its edits take no such lock and leave
// in its calls too. A run loop a host offers with its application context serves us only there:
// JUCE 8's hosts offer one that goes with the instance, and their loop still calls a handler it
// found ready in its turn after an earlier callback of that turn has unregistered it and freed the
// loop (a crash as the instance went, with a handler of ours registered until then).
//
// The edits wait per parameter (begin, latest value, end), so the queue never grows however long
// the host stays away; a gesture reaches the host whole, once it has ended. Once the controller
// ends, nothing leaves any more.
class HostCallQueue
{
public:
    // The calls into the host, made on the host's thread only.
    class Outlet
    {
    public:
        virtual void restartOnHostThread (Steinberg::int32 flags) = 0;
        virtual void beginEditOnHostThread (Steinberg::Vst::ParamID) = 0;
        virtual void performEditOnHostThread (Steinberg::Vst::ParamID, double normalised) = 0;
        virtual void endEditOnHostThread (Steinberg::Vst::ParamID) = 0;

    protected:
        ~Outlet() = default;
    };

    explicit HostCallQueue (Outlet& o) : outlet (o), waker (new Waker (*this)) {}

    ~HostCallQueue()
    {
        end();
        waker->release();
    }

    // Host's thread: the host calls the controller from here (initialize, setComponentHandler).
    void noteHostThread() noexcept { hostThread.store (juce::Thread::getCurrentThreadId()); }
    bool isHostThread() const noexcept { return hostThread.load() == juce::Thread::getCurrentThreadId(); }

    // Host's thread, before any edit is posted: the parameters edits may name.
    template <typename ParamIds>
    void setParameterIds (const ParamIds& ids)
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        edits.clear();
        for (const auto id : ids)
            edits.push_back ({ id });
        due.reserve (edits.size());
    }

    // Any thread but the audio thread.
    void postRestart (Steinberg::int32 flags)
    {
        if (flags == 0 || ended.load())
            return;
        restartFlags.fetch_or (flags);
        wake();
    }

    void postBeginEdit (Steinberg::Vst::ParamID id) { changeEdit (id, [] (PendingEdit& e) { e.beginEdit(); }); }
    void postValue (Steinberg::Vst::ParamID id, double normalised) { changeEdit (id, [normalised] (PendingEdit& e) { e.value (normalised); }); }
    void postEndEdit (Steinberg::Vst::ParamID id) { changeEdit (id, [] (PendingEdit& e) { e.endEdit(); }); }

    // Every value was replaced as a whole (a restore, a program the host chose): the plug-in's own
    // values still waiting are old now. A gesture the host has open is still ended.
    void dropWaitingValues()
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        for (auto& e : edits)
            e.dropValue();
    }

    // Host's thread: the run loop of a host object that offers one (its application context, its
    // component handler). The first that offers one serves where restarts may not leave in calls.
    void serveThroughContext (Steinberg::FUnknown* context)
    {
        if (contextLoop == nullptr)
            serveThrough (contextLoop, runLoopOf (context));
    }
    // Host's thread, while the editor's view is attached to the frame.
    void serveThroughFrame (Steinberg::IPlugFrame* frame) { serveThrough (frameLoop, runLoopOf (frame)); }
    void stopServingThroughFrame() { serveThrough (frameLoop, nullptr); }

    // Whether restarts may leave inside the host's calls where no run loop serves us (not in a host
    // whose restart waits for a lock it holds across its calls). Before any call.
    void setRestartsInHostCalls (bool allowed) noexcept { restartsInHostCalls = allowed; }

    // Host's thread, at the end of a light call (a value written, read or shown, the component
    // activated): what waits leaves now, unless a run loop serves us. The host's component handler
    // is asked again for a run loop, as a host may offer one only later.
    void deliverInHostCall (Steinberg::FUnknown* componentHandler)
    {
        if (! somethingWaits.load() || ! isHostThread())
            return;
        if (attachedLoop == nullptr)
            serveThroughContext (componentHandler);
        if (attachedLoop == nullptr)
            deliver (restartsInHostCalls);
    }

    // The controller ends (host's thread): what waits is dropped, a delivery under way is waited
    // for, and nothing leaves afterwards.
    void end()
    {
        {
            const std::lock_guard<std::recursive_mutex> lock (deliveryLock);
            if (ended.exchange (true))
                return;
            restartFlags.store (0);
            const std::lock_guard<std::mutex> editLock (editsLock);
            edits.clear();
        }
        // Outside the delivery's lock: the run loop's callback takes the waker's lock first.
        serveThrough (contextLoop, nullptr);
        serveThrough (frameLoop, nullptr);
    }

private:
    struct PendingEdit
    {
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        bool begin = false, hasValue = false, endAfter = false;
        double normalised = 0.0;
        bool openAtHost = false; // a gesture began at the host and has not ended there yet

        void beginEdit()
        {
            if (endAfter)
                endAfter = false; // the gesture before has not left yet: the host sees one gesture
            else if (! openAtHost)
                begin = true;
        }
        void value (double v) { normalised = v, hasValue = true; }
        void endEdit() { endAfter = begin || openAtHost; }
        void dropValue() { begin = hasValue = false, endAfter = openAtHost; }
        bool waits() const { return begin || hasValue || endAfter; }
    };

    // The run loop's event handler: a descriptor that a post makes readable. Reference counted,
    // as the host may keep it as long as it likes; it calls the queue only while attached.
    class Waker final : public Steinberg::Linux::IEventHandler
    {
    public:
        explicit Waker (HostCallQueue& q) : queue (&q), fd (::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
        ~Waker() { ::close (fd); }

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
            std::uint64_t count = 0;
            [[maybe_unused]] const auto bytes = ::read (fd, &count, sizeof (count));
            const std::lock_guard<std::recursive_mutex> lock (queueLock);
            if (queue != nullptr)
                queue->deliver (true);
        }

        void wake() noexcept
        {
            const std::uint64_t one = 1;
            [[maybe_unused]] const auto bytes = ::write (fd, &one, sizeof (one));
        }

        void detach()
        {
            const std::lock_guard<std::recursive_mutex> lock (queueLock);
            queue = nullptr;
        }

        int descriptor() const noexcept { return fd; }

    private:
        std::recursive_mutex queueLock; // a delivery under way finishes before the queue lets go
        HostCallQueue* queue;
        const int fd;
        std::atomic<int> refCount { 1 };
    };

    // A few dozen parameters, on the message thread: a look along the list costs nothing.
    template <typename Change>
    void changeEdit (Steinberg::Vst::ParamID id, Change&& change)
    {
        {
            const std::lock_guard<std::mutex> lock (editsLock);
            if (ended.load())
                return;
            const auto found = std::find_if (edits.begin(), edits.end(), [id] (const PendingEdit& e) { return e.id == id; });
            if (found == edits.end())
                return;
            change (*found);
        }
        wake();
    }

    void wake()
    {
        somethingWaits.store (true);
        waker->wake();
    }

    // With a reference of its own (queryInterface adds one).
    static Steinberg::Linux::IRunLoop* runLoopOf (Steinberg::FUnknown* object)
    {
        Steinberg::Linux::IRunLoop* loop = nullptr;
        if (object == nullptr || object->queryInterface (Steinberg::Linux::IRunLoop::iid, (void**) &loop) != Steinberg::kResultOk)
            return nullptr;
        return loop;
    }

    // Host's thread: holder takes loop and the reference it brings; the loop it held is let go
    // once no longer attached.
    void serveThrough (Steinberg::Linux::IRunLoop*& holder, Steinberg::Linux::IRunLoop* loop)
    {
        if (ended.load() && loop != nullptr)
        {
            loop->release();
            loop = nullptr;
        }
        auto* before = std::exchange (holder, loop);
        attachToRunLoop();
        if (before != nullptr)
            before->release();
    }

    // Host's thread. The frame's loop serves while its view is attached; a context's loop only where
    // restarts may not leave in the host's calls. The descriptor stays readable while something
    // waits, so a loop attached later delivers at once.
    void attachToRunLoop()
    {
        auto* wanted = ended.load() ? nullptr
                                    : frameLoop != nullptr ? frameLoop
                                    : restartsInHostCalls ? nullptr : contextLoop;
        if (wanted == attachedLoop)
            return;
        if (attachedLoop != nullptr)
            attachedLoop->unregisterEventHandler (waker);
        if (wanted != nullptr && wanted->registerEventHandler (waker, waker->descriptor()) != Steinberg::kResultOk)
            wanted = nullptr;
        attachedLoop = wanted;
        if (ended.load())
            waker->detach();
    }

    // Host's thread. Not re-entered: a host that answers a restart by reading values calls
    // deliverInHostCall inside this. Restarts stay waiting unless withRestarts.
    void deliver (bool withRestarts)
    {
        const std::lock_guard<std::recursive_mutex> lock (deliveryLock);
        if (ended.load() || delivering)
            return;
        delivering = true;
        somethingWaits.store (withRestarts ? false : restartFlags.load() != 0);

        takeDueEdits();
        for (const auto& e : due)
        {
            if (ended.load())
                break;
            if (e.begin)
                outlet.beginEditOnHostThread (e.id);
            if (e.hasValue)
                outlet.performEditOnHostThread (e.id, e.normalised);
            if (e.endAfter)
                outlet.endEditOnHostThread (e.id);
        }
        if (withRestarts)
            if (const auto flags = restartFlags.exchange (0); flags != 0 && ! ended.load())
                outlet.restartOnHostThread (flags);

        delivering = false;
    }

    // A gesture begun on our thread leaves once it has ended there: one under way may end only after
    // a restore has dropped its values, and its end alone would reach the host after the restore.
    void takeDueEdits()
    {
        due.clear();
        const std::lock_guard<std::mutex> lock (editsLock);
        for (auto& e : edits)
        {
            if (! e.waits() || (e.begin && ! e.endAfter))
                continue;
            due.push_back (e);
            e.openAtHost = (e.openAtHost || e.begin) && ! e.endAfter;
            e.begin = e.hasValue = e.endAfter = false;
        }
    }

    Outlet& outlet;
    Waker* const waker;
    std::atomic<juce::Thread::ThreadID> hostThread { nullptr };
    std::atomic<bool> ended { false }, somethingWaits { false };
    std::atomic<Steinberg::int32> restartFlags { 0 };

    std::mutex editsLock; // edits; held only to change or copy them, never across a host call
    std::vector<PendingEdit> edits;

    std::recursive_mutex deliveryLock; // a delivery, and the end that waits for it
    bool delivering = false;
    bool restartsInHostCalls = true;
    std::vector<PendingEdit> due; // host's thread: what one delivery hands on

    // Host's thread.
    Steinberg::Linux::IRunLoop* contextLoop = nullptr;
    Steinberg::Linux::IRunLoop* frameLoop = nullptr;
    Steinberg::Linux::IRunLoop* attachedLoop = nullptr;
};
} // namespace tarvo::vst3
