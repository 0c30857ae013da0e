#pragma once

// Included by JUCE's VST3 wrapper (cmake/juce-patches/vst3-host-calls.patch), after JUCE's
// VST3 headers.
#include "plugin/vst3/HostCallGate.h"
#include "plugin/vst3/HostCallSender.h"
#include "plugin/vst3/HostCallsUnderWay.h"
#include "plugin/vst3/OwnEditEchoes.h"
#include "plugin/vst3/PendingEdits.h"
#include "plugin/vst3/RunLoopWaker.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/vsttypes.h>

#include <atomic>
#include <utility>
#include <vector>

namespace tarvo::vst3
{
// What the plug-in tells a VST3 host through its component handler: restarts (values to read
// again, latency, dirty state) and the plug-in's own edits (begin, perform, end). Every one reaches
// the host promptly, also a host that never calls the plug-in while it waits, and always in a way
// that host takes:
//  - at the end of the host's own call on its thread, for what that call caused (a value, a state
//    or a program it set), so that what it reads next is already answered; not inside the calls
//    that activate the processing (a host answering a latency restart there would re-enter them);
//  - through any run loop the host offers (its editor frame's, its application context's, its
//    component handler's): a descriptor of ours wakes it, and it calls us back on its thread. Not
//    the one a JUCE host offers with its context: JUCE 8's goes with the instance, and in the turn
//    one of whose callbacks ends the instance and frees the loop, the loop still goes on to the
//    handlers it found ready (a crash as a validator ends);
//  - where the host offers none, from a thread of ours, as plug-ins on Linux do, the way that host
//    is built for: only once the host has been quiet a while, never between the calls of one piece
//    of its work such as a load (see HostCallsUnderWay for what that can promise), and with no lock
//    of ours held. Ardour (before 8.7, which offers a run loop only once the instance's own window
//    is made) takes restarts from any thread: 7.3 takes a lock of its own for each, which it holds
//    across all the calls of a preset load; 7.4 to 8.6 take none while they load a state and
//    expect a restart only from inside the load. Its edits go through a queue with one writer,
//    which its own controls write too: there the plug-in's own edits become a restart that has it
//    read the values again. JUCE's hosts take edits at once on any thread, but queue a restart
//    from another thread for their message loop, where it may outlive the instance: their
//    restarts wait for the host's thread. Any other host gets restarts and edits alike.
// Edits wait per parameter (see PendingEdits). The plug-in writes the controller's copies of the
// values on the host's thread only; what a host writes back of the plug-in's own edits (a JUCE
// host, also on the thread they came from) is no write of its own and reaches nothing (see
// OwnEditEchoes). No lock of ours is held across a call into the host; once the controller ends,
// nothing leaves any more, and a call under way on another thread is waited for.
class HostCallQueue
{
public:
    // The calls into the host. onHostThread false: from a thread of the plug-in's own, where the
    // controller's own copies of the values are left alone.
    class Outlet
    {
    public:
        virtual void restartHost (Steinberg::int32 flags, bool onHostThread) = 0;
        virtual void beginEditAtHost (Steinberg::Vst::ParamID) = 0;
        virtual void performEditAtHost (Steinberg::Vst::ParamID, double normalised, bool onHostThread) = 0;
        virtual void endEditAtHost (Steinberg::Vst::ParamID) = 0;

    protected:
        ~Outlet() = default;
    };

    // How the host takes calls made on other threads than its own, while it offers no run loop.
    enum class Host { everythingFromAnyThread, editsFromAnyThread, restartsFromAnyThread };

    explicit HostCallQueue (Outlet& o)
        : outlet (o),
          waker (RunLoopWaker::make ([this] { deliverOnHostThread (Restarts::leave); })),
          sender ([this] { deliverFromOurThread(); }) {}

    ~HostCallQueue() { end(); }

    // Host's thread: the host calls the controller from here (initialize, setComponentHandler).
    void noteHostThread() noexcept { hostThread.store (juce::Thread::getCurrentThreadId()); }
    bool isHostThread() const noexcept { return hostThread.load() == juce::Thread::getCurrentThreadId(); }

    // Host's thread, once its component handler is known, before any post and any run loop.
    void setHost (Host kind) noexcept { host.store (kind); }

    // Host's thread, before any edit is posted: the parameters edits may name.
    template <typename ParamIds>
    void setParameterIds (const ParamIds& ids)
    {
        edits.setParameterIds (ids);
        echoes.setParameterIds (ids);
    }

    // For the length of a host's call into the plug-in (any thread): our thread makes no call into
    // the host meanwhile, nor, after one that changed something, until the host has been quiet a
    // while (see HostCallsUnderWay). A call on our own thread is the host's answer inside one of
    // ours, no work of its own.
    using HostCall = HostCallsUnderWay::Call;
    [[nodiscard]] HostCallsUnderWay::Scope hostCallUnderWay (HostCall call)
    {
        return HostCallsUnderWay::Scope (sender.isThisThread() ? nullptr : &hostCallsUnderWay, call);
    }

    // Any thread but the audio thread.
    void postRestart (Steinberg::int32 flags)
    {
        if (flags == 0 || ended.load())
            return;
        restartFlags.fetch_or (flags);
        somethingWaits();
    }
    void postBeginEdit (Steinberg::Vst::ParamID id) { if (edits.beginEdit (id)) somethingWaits(); }
    void postValue (Steinberg::Vst::ParamID id, double normalised) { if (edits.value (id, normalised)) somethingWaits(); }
    void postEndEdit (Steinberg::Vst::ParamID id) { if (edits.endEdit (id)) somethingWaits(); }

    // Every value was replaced as a whole (a restore, a preset, a program): the plug-in's own edits
    // still waiting are old now, also those our thread has taken and not yet begun to send.
    void dropWaitingValues()
    {
        ++wholeSets;
        edits.dropValues();
    }
    // A host's write of a value (any thread). Its own write is newer than the plug-in's value still
    // waiting, which it drops; the echo of one the plug-in sent is none, and false says to leave
    // it.
    bool hostWrites (Steinberg::Vst::ParamID id, double normalised)
    {
        if (echoes.isEcho (id, normalised))
            return false;
        edits.hostWrote (id);
        return true;
    }

    // Host's thread: a run loop a host object offers (its application context, its component
    // handler), or the editor frame's while its view is attached.
    void serveThroughContext (Steinberg::FUnknown* context)
    {
        if (contextLoop == nullptr && host.load() != Host::editsFromAnyThread)
            serveThrough (contextLoop, runLoopOf (context));
    }
    void serveThroughFrame (Steinberg::IPlugFrame* frame) { serveThrough (frameLoop, runLoopOf (frame)); }
    void stopServingThroughFrame() { serveThrough (frameLoop, nullptr); }

    // Host's thread, at the end of a call of the host's: what waits leaves now, where the host
    // takes it inside its calls. The component handler is asked again for a run loop, as a host may
    // offer one only later. A call that activates the processing lets no restart leave.
    enum class Restarts { leave, stay };
    void deliverAtEndOfHostCall (Steinberg::FUnknown* componentHandler, Restarts restarts)
    {
        if (! isHostThread() || host.load() == Host::restartsFromAnyThread || ! waits())
            return;
        if (attachedLoop == nullptr)
            serveThroughContext (componentHandler);
        deliverOnHostThread (restarts);
    }

    // Host's thread, around a change of the component handler: no call of another thread may be
    // under way on the old one, and none is made while there is none.
    void pauseCallsFromOtherThreads() { callsFromOtherThreads.closeAndWait(); }
    void resumeCallsFromOtherThreads()
    {
        if (ended.load())
            return;
        callsFromOtherThreads.open();
        if (waits())
            somethingWaits();
    }

    // The controller ends (host's thread): a call under way on another thread is waited for, what
    // waits is dropped, and nothing leaves afterwards.
    void end()
    {
        if (ended.exchange (true))
            return;
        hostCallsUnderWay.stop(); // our thread waits for the host's calls no more
        callsFromOtherThreads.closeAndWait();
        sender.stop();
        restartFlags.store (0);
        edits.clear();
        serveThrough (contextLoop, nullptr);
        serveThrough (frameLoop, nullptr);
        waker->detach(); // whether or not a loop held it: a loop may still call it
    }

private:
    using Edit = PendingEdits::Edit;

    bool waits() const noexcept { return restartFlags.load() != 0 || edits.mayWait(); }

    // Any thread: routes what waits to the run loop that serves, else to our thread.
    void somethingWaits()
    {
        if (runLoopServes.load())
            waker->wake();
        else
            sender.post();
    }

    // Our thread, while no run loop serves, once the host has been quiet a while: edits for a host
    // that takes only those from any thread; restarts for one that takes only those, with the
    // plug-in's own edits read again as values; both for any other.
    void deliverFromOurThread()
    {
        // Ardour is left alone for as long as it works: a restart inside one of its loads would run
        // beside the load (7.4 to 8.6), or wait for it (7.3).
        using Clock = HostCallsUnderWay::Clock;
        const auto stopWaitingForQuietAt = host.load() == Host::restartsFromAnyThread
                                               ? Clock::time_point::max()
                                               : Clock::now() + HostCallsUnderWay::longestWaitForQuiet;
        while (hostCallsUnderWay.waitUntilQuiet (stopWaitingForQuietAt))
        {
            const HostCallGate::Call call (callsFromOtherThreads);
            if (! call.mayGoOn() || runLoopServes.load())
                return;
            if (! hostCallsUnderWay.mayCallAt (Clock::now(), stopWaitingForQuietAt).mayCall)
                continue; // the host called meanwhile
            switch (host.load())
            {
                case Host::editsFromAnyThread:
                    deliverEdits (false);
                    break;
                case Host::restartsFromAnyThread:
                    if (edits.dropDue())
                        restartFlags.fetch_or (Steinberg::Vst::kParamValuesChanged);
                    deliverRestarts (false);
                    break;
                case Host::everythingFromAnyThread:
                    deliverEdits (false);
                    deliverRestarts (false);
                    break;
            }
            return;
        }
    }

    // Host's thread (its run loop, the end of its call). Not re-entered: a host that answers a
    // restart by reading values calls deliverAtEndOfHostCall inside this. While no run loop serves,
    // edits are our thread's, so that no two threads send the host values of one parameter.
    void deliverOnHostThread (Restarts restarts)
    {
        if (ended.load() || deliveringOnHostThread)
            return;
        deliveringOnHostThread = true;
        if (runLoopServes.load())
            deliverEdits (true);
        if (restarts == Restarts::leave)
            deliverRestarts (true);
        deliveringOnHostThread = false;
    }

    void deliverEdits (bool onHostThread)
    {
        auto& due = onHostThread ? dueOnHostThread : dueElsewhere;
        const auto takenAfter = wholeSets.load();
        // A JUCE host writes a value from another thread back once more, later.
        const auto writtenBackLater = ! onHostThread && host.load() == Host::editsFromAnyThread;
        edits.takeDue (due);
        bool sentAValue = false;
        for (const auto& e : due)
        {
            // A parameter's edits leave together: a gesture the host hears begin also ends.
            if (ended.load() || wholeSets.load() != takenAfter)
                break;
            if (e.begin)
                outlet.beginEditAtHost (e.id);
            if (e.hasValue)
            {
                const OwnEditEchoes::Sending sending (echoes, e.id, e.normalised, writtenBackLater);
                outlet.performEditAtHost (e.id, e.normalised, onHostThread);
                sentAValue = true;
            }
            if (e.endAfter)
                outlet.endEditAtHost (e.id);
        }
        // A whole set written while an edit was on its way may have reached the host before it:
        // the host reads every value again after it.
        if (sentAValue && wholeSets.load() != takenAfter)
            postRestart (Steinberg::Vst::kParamValuesChanged);
    }

    void deliverRestarts (bool onHostThread)
    {
        if (const auto flags = restartFlags.exchange (0); flags != 0 && ! ended.load())
            outlet.restartHost (flags, onHostThread);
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

    // Host's thread. The frame's loop while its view is attached, else a context's. The descriptor
    // stays readable while something waits, so a loop attached later delivers at once. A call our
    // thread has under way returns before the loop takes over, so that the host never gets calls
    // from two threads at once.
    void attachToRunLoop()
    {
        auto* wanted = ended.load() ? nullptr : frameLoop != nullptr ? frameLoop : contextLoop;
        if (wanted == attachedLoop)
            return;
        if (attachedLoop != nullptr)
            attachedLoop->unregisterEventHandler (waker);
        if (wanted != nullptr && wanted->registerEventHandler (waker, waker->descriptor()) != Steinberg::kResultOk)
            wanted = nullptr;
        attachedLoop = wanted;
        runLoopServes.store (wanted != nullptr);
        if (wanted != nullptr && ! ended.load())
        {
            callsFromOtherThreads.closeAndWait();
            callsFromOtherThreads.open();
        }
        if (! ended.load() && waits())
            somethingWaits();
    }

    Outlet& outlet;
    RunLoopWaker* const waker; // kept until the library unloads (see RunLoopWaker)
    HostCallSender sender;
    HostCallGate callsFromOtherThreads; // our thread's
    HostCallsUnderWay hostCallsUnderWay;
    OwnEditEchoes echoes;
    std::atomic<juce::Thread::ThreadID> hostThread { nullptr };
    std::atomic<Host> host { Host::everythingFromAnyThread };
    std::atomic<bool> ended { false }, runLoopServes { false };
    std::atomic<Steinberg::int32> restartFlags { 0 };
    std::atomic<int> wholeSets { 0 }; // whole sets written so far: edits taken before one are old
    PendingEdits edits;

    // Host's thread.
    bool deliveringOnHostThread = false;
    std::vector<Edit> dueOnHostThread;
    Steinberg::Linux::IRunLoop* contextLoop = nullptr;
    Steinberg::Linux::IRunLoop* frameLoop = nullptr;
    Steinberg::Linux::IRunLoop* attachedLoop = nullptr;

    std::vector<Edit> dueElsewhere; // our thread's
};
} // namespace tarvo::vst3
