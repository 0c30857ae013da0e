#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace tarvo::vst3
{
// The plug-in's own edits waiting for a way into the host, per parameter: a gesture's begin, its
// latest value and its end. A gesture leaves whole, once it has ended (and only with a value: a
// touch without one would still write automation); so the list never grows however long the host
// stays away. Any thread but the audio thread; the lock is held only to change or copy the list,
// never across a call into the host.
class PendingEdits
{
public:
    struct Edit
    {
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        bool begin = false, hasValue = false, endAfter = false;
        double normalised = 0.0;
    };

    // Before any edit is posted: the parameters edits may name.
    template <typename ParamIds>
    void setParameterIds (const ParamIds& ids)
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        edits.clear();
        for (const auto id : ids)
            edits.push_back ({ id });
    }

    // False for a parameter the list does not know.
    bool beginEdit (Steinberg::Vst::ParamID id) { return change (id, [] (Edit& e) { startGesture (e); }); }
    bool value (Steinberg::Vst::ParamID id, double v) { return change (id, [v] (Edit& e) { e.normalised = v, e.hasValue = true; }); }
    bool endEdit (Steinberg::Vst::ParamID id) { return change (id, [] (Edit& e) { e.endAfter = e.begin; }); }

    // Every value was replaced as a whole (a restore, a preset, a program): the edits still waiting
    // are old now.
    void dropValues()
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        for (auto& e : edits)
            e.begin = e.hasValue = e.endAfter = false;
    }

    // The host wrote this parameter itself: its value is newer than the plug-in's still waiting.
    // A gesture under way goes on, and leaves only should it bring a newer value.
    void hostWrote (Steinberg::Vst::ParamID id) { change (id, [] (Edit& e) { e.hasValue = false; }); }

    void clear()
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        edits.clear();
        anyWaiting = false;
    }

    // Lock-free hint: something may wait.
    bool mayWait() const noexcept { return anyWaiting.load(); }

    // What may leave now, into due (reused, so the host's thread does not allocate each time). A
    // gesture begun here leaves once it has ended here: one under way may end only after a restore
    // has dropped its values, and its end alone would reach the host after the restore.
    void takeDue (std::vector<Edit>& due)
    {
        due.clear();
        forEachDue ([&due] (const Edit& e) { due.push_back (e); });
    }

    // Drops what would leave now, as the host reads the values again instead. Returns whether
    // anything was dropped.
    bool dropDue()
    {
        bool dropped = false;
        forEachDue ([&dropped] (const Edit&) { dropped = true; });
        return dropped;
    }

private:
    static void startGesture (Edit& e)
    {
        if (e.endAfter)
            e.endAfter = false; // the gesture before has not left yet: the host sees one gesture
        else
            e.begin = true;
    }
    static bool waits (const Edit& e) { return e.begin || e.hasValue || e.endAfter; }

    // Hands each edit that may leave to take, and clears it.
    template <typename Take>
    void forEachDue (Take&& take)
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        bool stillWaiting = false;
        for (auto& e : edits)
        {
            if (e.begin && ! e.endAfter)
            {
                stillWaiting = true;
                continue;
            }
            if (e.hasValue)
                take (e);
            e.begin = e.hasValue = e.endAfter = false;
        }
        anyWaiting = stillWaiting;
    }

    // A few dozen parameters: a look along the list costs nothing.
    template <typename Change>
    bool change (Steinberg::Vst::ParamID id, Change&& changeEdit)
    {
        const std::lock_guard<std::mutex> lock (editsLock);
        const auto found = std::find_if (edits.begin(), edits.end(), [id] (const Edit& e) { return e.id == id; });
        if (found == edits.end())
            return false;
        changeEdit (*found);
        anyWaiting = anyWaiting || waits (*found);
        return true;
    }

    mutable std::mutex editsLock;
    std::vector<Edit> edits;
    std::atomic<bool> anyWaiting { false };
};
} // namespace tarvo::vst3
