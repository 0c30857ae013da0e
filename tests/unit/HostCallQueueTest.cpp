// The queue that carries the VST3 plug-in's calls into its host (plugin/vst3/HostCallQueue.h):
// what waits for the host, and how it ends.
#include <JuceHeader.h>

#include "plugin/vst3/HostCallQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Steinberg;
using tarvo::vst3::HostCallQueue;
using tarvo::vst3::PendingEdits;

constexpr Vst::ParamID inputId = 11, outputId = 12;

struct RecordingOutlet final : HostCallQueue::Outlet
{
    void restartHost (int32 flags, bool) override { restarts.push_back (flags); }
    void beginEditAtHost (Vst::ParamID id) override { edits.add ("begin " + juce::String (id)); }
    void performEditAtHost (Vst::ParamID id, double value, bool) override { edits.add ("value " + juce::String (id) + " " + juce::String (value)); }
    void endEditAtHost (Vst::ParamID id) override { edits.add ("end " + juce::String (id)); }

    std::vector<int32> restarts;
    juce::StringArray edits;
};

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

} // namespace
