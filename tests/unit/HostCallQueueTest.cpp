// The queue that carries the VST3 plug-in's calls into its host (plugin/vst3/HostCallQueue.h):
// what waits for the host, and how it ends.
#include <JuceHeader.h>

#include "plugin/vst3/HostCallQueue.h"
#include "plugin/vst3/HowHostTakesCalls.h"
#include "tests/support/EventWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{
using namespace Steinberg;
using tarvo::vst3::HostCallQueue;
using tarvo::vst3::OwnEditEchoes;
using tarvo::vst3::PendingEdits;

constexpr Vst::ParamID inputId = 11, outputId = 12;

// Records what reaches the host; the queue's own thread may call it.
struct RecordingOutlet final : HostCallQueue::Outlet
{
    void restartHost (int32 flags, bool) override
    {
        if (whenRestarted != nullptr)
            whenRestarted();
        const std::lock_guard<std::mutex> lock (recordLock);
        restarts.push_back (flags);
        restartsDuringAHostCall += hostCallUnderWay.load() ? 1 : 0;
    }
    void beginEditAtHost (Vst::ParamID id) override { add ("begin " + juce::String (id)); }
    void performEditAtHost (Vst::ParamID id, double value, bool) override
    {
        add ("value " + juce::String (id) + " " + juce::String (value));
        if (whileSendingAValue != nullptr)
            whileSendingAValue();
    }
    void endEditAtHost (Vst::ParamID id) override { add ("end " + juce::String (id)); }

    void add (const juce::String& edit)
    {
        const std::lock_guard<std::mutex> lock (recordLock);
        edits.add (edit);
    }
    std::vector<int32> restartsSoFar()
    {
        const std::lock_guard<std::mutex> lock (recordLock);
        return restarts;
    }

    std::mutex recordLock;
    std::vector<int32> restarts;
    int restartsDuringAHostCall = 0;
    juce::StringArray edits;
    std::atomic<bool> hostCallUnderWay { false };
    std::function<void()> whileSendingAValue;
    std::function<void()> whenRestarted;
};

bool anyHas (const std::vector<int32>& restarts, int32 flag)
{
    return std::any_of (restarts.begin(), restarts.end(), [flag] (int32 r) { return (r & flag) != 0; });
}

// A host's run loop that, as JUCE 8's and Ardour's can, still calls a handler it found ready after
// the handler was unregistered: here, whenever asked, every handler it was ever given.
class LateCallingRunLoop final : public Linux::IRunLoop, public IPlugFrame
{
public:
    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
            return *obj = static_cast<Linux::IRunLoop*> (this), kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd) override
    {
        handler->addRef();
        everRegistered.push_back ({ handler, fd });
        return kResultOk;
    }
    tresult PLUGIN_API unregisterEventHandler (Linux::IEventHandler*) override { return kResultOk; }
    tresult PLUGIN_API registerTimer (Linux::ITimerHandler*, Linux::TimerInterval) override { return kResultOk; }
    tresult PLUGIN_API unregisterTimer (Linux::ITimerHandler*) override { return kResultOk; }
    tresult PLUGIN_API resizeView (IPlugView*, ViewRect*) override { return kResultOk; }

    void callEveryHandlerEverRegistered()
    {
        for (const auto& [handler, fd] : everRegistered)
            handler->onFDIsSet (fd);
    }

    ~LateCallingRunLoop()
    {
        for (const auto& registered : everRegistered)
            registered.first->release();
    }

private:
    std::vector<std::pair<Linux::IEventHandler*, Linux::FileDescriptor>> everRegistered;
};

// The usual order of a host: the editor's view goes (its frame's loop is let go), then the
// controller ends. A loop that calls the handler later reaches nothing, and no call is made.
TEST (HostCallQueue, ALoopCallingItsHandlerAfterTheControllerWentReachesNothing)
{
    LateCallingRunLoop loop;
    RecordingOutlet outlet;
    {
        HostCallQueue queue (outlet);
        queue.noteHostThread();
        queue.setHost (HostCallQueue::Host::editsFromAnyThread); // JUCE's: restarts wait for its thread
        queue.serveThroughFrame (&loop);
        queue.postRestart (Vst::kLatencyChanged);
        loop.callEveryHandlerEverRegistered();
        ASSERT_EQ (outlet.restarts, std::vector<int32> { Vst::kLatencyChanged });

        queue.stopServingThroughFrame();
        queue.postRestart (Vst::kParamValuesChanged); // waits for the host's next call, which never comes
        queue.end();
    }
    loop.callEveryHandlerEverRegistered();
    EXPECT_EQ (outlet.restarts, std::vector<int32> { Vst::kLatencyChanged });
}

// What may leave at the host's next call, by what waits and what the host does meanwhile.
TEST (HostCallQueue, PendingEditsLeaveWholeAndGiveWayToTheHostsOwnWrites)
{
    struct Case
    {
        const char* what;
        std::function<void (PendingEdits&)> steps;
        juce::StringArray due; // begin / value / end flags of each due edit, in list order
    };
    const auto gesture = [] (PendingEdits& e, Vst::ParamID id, double v) { e.beginEdit (id), e.value (id, v), e.endEdit (id); };
    const Case cases[] {
        { "a whole gesture", [&] (PendingEdits& e) { gesture (e, inputId, 0.5); }, { "11 b v e" } },
        { "a gesture under way waits for its end", [] (PendingEdits& e) { e.beginEdit (inputId), e.value (inputId, 0.5); }, {} },
        { "the latest value of two gestures, as one", [&] (PendingEdits& e) { gesture (e, inputId, 0.2), gesture (e, inputId, 0.7); }, { "11 b v e" } },
        { "the host's newer write drops a waiting gesture", [&] (PendingEdits& e) { gesture (e, inputId, 0.5), e.hostWrote (inputId); }, {} },
        { "the host's newer write drops a value alone", [] (PendingEdits& e) { e.value (outputId, 0.3), e.hostWrote (outputId); }, {} },
        { "a gesture whose value the host replaced leaves no touch", [] (PendingEdits& e)
          { e.beginEdit (inputId), e.value (inputId, 0.5), e.hostWrote (inputId), e.endEdit (inputId); }, {} },
        { "a gesture under way brings a newer value after the host's write", [] (PendingEdits& e)
          { e.beginEdit (inputId), e.value (inputId, 0.5), e.hostWrote (inputId), e.value (inputId, 0.6), e.endEdit (inputId); }, { "11 b v e" } },
        { "a write to another parameter drops nothing", [&] (PendingEdits& e) { gesture (e, inputId, 0.5), e.hostWrote (outputId); }, { "11 b v e" } },
        { "a whole set drops the values", [&] (PendingEdits& e) { gesture (e, inputId, 0.5), e.value (outputId, 0.3), e.dropValues(); }, {} },
        { "an unknown parameter is left out", [] (PendingEdits& e) { e.value (99, 0.3); }, {} },
    };
    for (const auto& c : cases)
    {
        PendingEdits edits;
        edits.setParameterIds (std::vector<Vst::ParamID> { inputId, outputId });
        c.steps (edits);
        std::vector<PendingEdits::Edit> due;
        edits.takeDue (due);
        juce::StringArray described;
        for (const auto& e : due)
            described.add (juce::String (e.id) + (e.begin ? " b" : "") + (e.hasValue ? " v" : "") + (e.endAfter ? " e" : ""));
        EXPECT_EQ (described, c.due) << c.what;
    }
}

// The echo clock's now: the cases set it.
OwnEditEchoes::Clock::time_point echoNow;
OwnEditEchoes::Clock::time_point echoClock() { return echoNow; }

// What a host writes back of the plug-in's own values is no write of its own: inside the plug-in's
// call, and later for as long as the host's write-back may still come (its flush writes what its
// dispatcher holds then: the plug-in's value, or a write of the host's own that replaced it).
TEST (HostCallQueue, EchoesOfOwnValuesAreToldFromTheHostsWrites)
{
    using namespace std::chrono_literals;
    const auto window = OwnEditEchoes::echoWindow;
    struct Case
    {
        const char* what;
        std::function<bool (OwnEditEchoes&)> isEcho; // the last write's answer
        bool expected;
    };
    // The plug-in sends 0.5, written back later or not; the host writes `written` inside the call.
    const auto sendAndWrite = [] (OwnEditEchoes& e, bool later, double written)
    {
        const OwnEditEchoes::Sending sending (e, inputId, 0.5, later);
        return e.isEcho (inputId, written);
    };
    const auto send = [] (OwnEditEchoes& e, double value) { const OwnEditEchoes::Sending sending (e, inputId, value, true); };
    const Case cases[] {
        { "inside the plug-in's own call", [&] (OwnEditEchoes& e) { return sendAndWrite (e, false, 0.5); }, true },
        { "inside the call, as a float", [&] (OwnEditEchoes& e) { return sendAndWrite (e, false, (double) 0.5f); }, true },
        { "inside the call, another value", [&] (OwnEditEchoes& e) { return sendAndWrite (e, false, 0.6); }, false },
        { "inside the call, another parameter", [] (OwnEditEchoes& e)
          { const OwnEditEchoes::Sending sending (e, inputId, 0.5, false); return e.isEcho (outputId, 0.5); }, false },
        { "after the call, none expected", [&] (OwnEditEchoes& e) { sendAndWrite (e, false, 0.6); return e.isEcho (inputId, 0.5); }, false },
        { "after the call, expected", [&] (OwnEditEchoes& e) { sendAndWrite (e, true, 0.6); return e.isEcho (inputId, 0.5); }, true },
        { "the in-call echo leaves the later one expected", [&] (OwnEditEchoes& e)
          { sendAndWrite (e, true, 0.5); return e.isEcho (inputId, 0.5); }, true },
        { "the latest value sent is the one expected", [&] (OwnEditEchoes& e) { send (e, 0.2), send (e, 0.5); return e.isEcho (inputId, 0.2); }, false },
        { "at the end of the window", [&] (OwnEditEchoes& e) { send (e, 0.5), echoNow += window; return e.isEcho (inputId, 0.5); }, true },
        { "a write-back the host replaced never comes: past the window its own write of the value counts",
          [&] (OwnEditEchoes& e) { send (e, 0.5), e.isEcho (inputId, 0.7), echoNow += window + 1ms; return e.isEcho (inputId, 0.5); }, false },
        { "the host's own writes in between leave the stale write-back an echo", [&] (OwnEditEchoes& e)
          { send (e, 0.5), e.isEcho (inputId, 0.5), e.isEcho (inputId, 0.7), echoNow += 10ms; return e.isEcho (inputId, 0.5); }, true },
        { "the window runs from the end of a send the host took its time over", [&] (OwnEditEchoes& e)
          {
              {
                  const OwnEditEchoes::Sending sending (e, inputId, 0.5, true);
                  echoNow += 2 * window;
              }
              echoNow += window - 1ms;
              return e.isEcho (inputId, 0.5);
          }, true },
        { "while the send is under way, on another thread", [&] (OwnEditEchoes& e)
          {
              const OwnEditEchoes::Sending sending (e, inputId, 0.5, true);
              echoNow += 2 * window;
              bool echo = false;
              std::thread ([&] { echo = e.isEcho (inputId, 0.5); }).join();
              return echo;
          }, true },
        { "another parameter's write-back is no echo of this one", [&] (OwnEditEchoes& e) { send (e, 0.5); return e.isEcho (outputId, 0.5); }, false },
    };
    for (const auto& c : cases)
    {
        echoNow = OwnEditEchoes::Clock::time_point (1h);
        OwnEditEchoes echoes (&echoClock);
        echoes.setParameterIds (std::vector<Vst::ParamID> { inputId, outputId });
        EXPECT_EQ (c.isEcho (echoes), c.expected) << c.what;
    }
}

// A host with no run loop hears from the queue's own thread once it has been quiet a while: no call
// of its own under way, none that changed something ended for longer than any gap inside one of its
// loads; a host that keeps changing things, at the first moment none is under way once the longest
// wait has passed, unless it is to be waited for however long it takes (Ardour).
TEST (HostCallQueue, OurThreadCallsOnceTheHostHasBeenQuietAWhile)
{
    using tarvo::vst3::HostCallsUnderWay;
    using Call = HostCallsUnderWay::Call;
    using namespace std::chrono_literals;
    const auto quiet = HostCallsUnderWay::quietBeforeOurCall, longest = HostCallsUnderWay::longestWaitForQuiet;
    const auto always = HostCallsUnderWay::Clock::duration::max();
    struct Case
    {
        const char* what;
        Call lastCall;
        bool callUnderWay;
        HostCallsUnderWay::Clock::duration sinceTheLastCallEnded, waitedFor, longestWait;
        bool mayCall;
    };
    const Case cases[] {
        { "a call under way", Call::changes, true, 1h, 0ms, longest, false },
        { "a read under way, past the longest wait", Call::reads, true, 1h, 2 * longest, longest, false },
        { "a change just ended", Call::changes, false, 1ms, 0ms, longest, false },
        { "quiet just long enough after a change", Call::changes, false, quiet, 0ms, longest, true },
        { "a read just ended", Call::reads, false, 1ms, 0ms, longest, true },
        { "a host that keeps changing things, before the longest wait", Call::changes, false, 1ms, longest - 1ms, longest, false },
        { "a host that keeps changing things, past the longest wait", Call::changes, false, 1ms, longest, longest, true },
        { "a host waited for however long it takes", Call::changes, false, 1ms, 1h, always, false },
    };
    for (const auto& c : cases)
    {
        HostCallsUnderWay calls;
        const auto lastEnded = HostCallsUnderWay::Clock::now();
        { const HostCallsUnderWay::Scope ended (&calls, c.lastCall); }
        std::optional<HostCallsUnderWay::Scope> underWay;
        if (c.callUnderWay)
            underWay.emplace (&calls, c.lastCall);
        const auto now = lastEnded + c.sinceTheLastCallEnded + 1ms; // the call ended a moment after lastEnded was read
        const auto stopWaitingForQuietAt = c.longestWait == always ? HostCallsUnderWay::Clock::time_point::max()
                                                                    : now - c.waitedFor + c.longestWait;
        EXPECT_EQ (calls.mayCallAt (now, stopWaitingForQuietAt).mayCall, c.mayCall) << c.what;
    }

    // A call that only answers one of the plug-in's own (a value written back) leaves the host
    // quiet.
    HostCallsUnderWay calls;
    {
        HostCallsUnderWay::Scope writeBack (&calls, Call::changes);
        writeBack.answersThePlugInsOwnCall();
    }
    EXPECT_TRUE (calls.mayCallAt (HostCallsUnderWay::Clock::now(), HostCallsUnderWay::Clock::time_point::max()).mayCall);
}

// The queue's own thread makes its call only once the host's last call is a quiet spell behind it,
// and never while one is under way.
TEST (HostCallQueue, OurThreadWaitsForTheHostsCallUnderWay)
{
    RecordingOutlet outlet;
    HostCallQueue queue (outlet);
    queue.noteHostThread();
    std::atomic<double> lastCallEnded { 0.0 }, restartCame { 0.0 };
    outlet.whenRestarted = [&] { restartCame = juce::Time::getMillisecondCounterHiRes(); };
    {
        const auto hostCall = queue.hostCallUnderWay (HostCallQueue::HostCall::changes);
        outlet.hostCallUnderWay = true;
        queue.postRestart (Vst::kLatencyChanged);
        // A queue that did not wait would call within this time, on an idle machine at once.
        const auto until = juce::Time::getMillisecondCounterHiRes() + 100;
        while (juce::Time::getMillisecondCounterHiRes() < until && outlet.restartsSoFar().empty())
            juce::Thread::sleep (1);
        outlet.hostCallUnderWay = false;
        lastCallEnded = juce::Time::getMillisecondCounterHiRes();
    }
    ASSERT_TRUE (tarvo::test::waitFor ([&] { return ! outlet.restartsSoFar().empty(); }, [] { juce::Thread::sleep (1); }));
    queue.end();
    EXPECT_EQ (outlet.restartsSoFar(), std::vector<int32> { Vst::kLatencyChanged });
    EXPECT_EQ (outlet.restartsDuringAHostCall, 0);
    // However busy the machine, the call cannot come sooner.
    EXPECT_GE (restartCame - lastCallEnded, (double) tarvo::vst3::HostCallsUnderWay::quietBeforeOurCall.count());
}

// A whole set written while one of the plug-in's values was on its way to the host may reach the
// host before that value: the host is told to read every value again after it.
TEST (HostCallQueue, AValueThatCrossedAWholeSetHasTheHostReadEveryValueAgain)
{
    RecordingOutlet outlet;
    HostCallQueue queue (outlet);
    queue.noteHostThread();
    queue.setHost (HostCallQueue::Host::editsFromAnyThread);
    queue.setParameterIds (std::vector<Vst::ParamID> { inputId, outputId });
    outlet.whileSendingAValue = [&queue] { queue.dropWaitingValues(); };
    queue.postValue (inputId, 0.5);
    // A JUCE host's restarts wait for its thread: its next call.
    ASSERT_TRUE (tarvo::test::waitFor ([&]
    {
        queue.deliverAtEndOfHostCall (nullptr, HostCallQueue::Restarts::leave);
        return anyHas (outlet.restartsSoFar(), Vst::kParamValuesChanged);
    }, [] { juce::Thread::sleep (1); }));
    queue.end();
}
// A host's objects: an application context that answers a name, a component handler that may be
// that same object (as in a JUCE host).
class HostObject final : public Vst::IHostApplication, public Vst::IComponentHandler
{
public:
    explicit HostObject (const char* hostName) : name (hostName) {}

    tresult PLUGIN_API queryInterface (const TUID iid, void** obj) override
    {
        if (FUnknownPrivate::iidEqual (iid, Vst::IHostApplication::iid) || FUnknownPrivate::iidEqual (iid, FUnknown::iid))
            return *obj = static_cast<Vst::IHostApplication*> (this), kResultOk;
        if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler::iid))
            return *obj = static_cast<Vst::IComponentHandler*> (this), kResultOk;
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    tresult PLUGIN_API getName (Vst::String128 text) override
    {
        juce::String (juce::CharPointer_UTF8 (name)).copyToUTF16 (reinterpret_cast<juce::CharPointer_UTF16::CharType*> (text), 128 * sizeof (Vst::TChar));
        return kResultOk;
    }
    tresult PLUGIN_API createInstance (TUID, TUID, void** obj) override { return *obj = nullptr, kNotImplemented; }
    tresult PLUGIN_API beginEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API performEdit (Vst::ParamID, Vst::ParamValue) override { return kResultOk; }
    tresult PLUGIN_API endEdit (Vst::ParamID) override { return kResultOk; }
    tresult PLUGIN_API restartComponent (int32) override { return kResultOk; }

private:
    const char* const name;
};

// A host is known by what it says it is and what its objects are, never by its executable; the
// name it says is read as it says it.
TEST (HostCallQueue, AHostIsKnownByTheNameItAnswersAndItsObjects)
{
    using Host = HostCallQueue::Host;
    struct Case
    {
        const char* name;
        bool handlerIsTheContext;
        Host expected;
    };
    const Case cases[] {
        { "Ardour", false, Host::restartsFromAnyThread },
        { "Mixbus32C", false, Host::restartsFromAnyThread },
        { "LiveTrax", false, Host::restartsFromAnyThread },
        { "REAPER", false, Host::everythingFromAnyThread },
        { "VST3 Plug-in Host", true, Host::editsFromAnyThread },
        { "", false, Host::everythingFromAnyThread },
        // Characters of two and of four bytes in UTF-8, the second a surrogate pair in UTF-16.
        { "Studio \xc3\x98st \xf0\x9f\x8e\x9b", false, Host::everythingFromAnyThread },
    };
    for (const auto& c : cases)
    {
        HostObject context (c.name), otherHandler ("");
        auto* handler = c.handlerIsTheContext ? static_cast<Vst::IComponentHandler*> (&context) : &otherHandler;
        EXPECT_EQ (tarvo::vst3::howHostTakesCalls (static_cast<Vst::IHostApplication*> (&context), nullptr, handler), c.expected)
            << c.name;
        EXPECT_EQ (tarvo::vst3::hostNameOf (static_cast<Vst::IHostApplication*> (&context)), c.name);
    }
}
} // namespace
