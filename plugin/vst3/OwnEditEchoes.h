#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo::vst3
{
// What a host writes back of the plug-in's own edits: no newer write of the host's. A JUCE host
// writes each value the plug-in sends it back into the controller: inside the plug-in's performEdit
// when the controller answers another value by then, and, for a value sent from another thread
// than its message thread, once more when its parameter dispatcher next flushes (as a float, on
// its message thread). Taken for the host's own write, either would drop a newer value of the
// plug-in's still waiting for the host, and with the transport stopped set the processor back,
// also past a restore that came in between. Any thread; the lock is held only to change or read
// what is expected, never across a call.
class OwnEditEchoes
{
public:
    // Before any edit is sent: the parameters edits may name.
    template <typename ParamIds>
    void setParameterIds (const ParamIds& ids)
    {
        const std::lock_guard<std::mutex> lock (expectedLock);
        expected.clear();
        for (const auto id : ids)
            expected.push_back ({ id });
    }

    // For the length of one performEdit into the host, on the thread that makes it: a write of the
    // value into the parameter on this thread meanwhile is its echo. writtenBackLater: the host
    // writes it back once more, later (the latest value sent of each parameter).
    class Sending
    {
    public:
        Sending (OwnEditEchoes& e, Steinberg::Vst::ParamID id, double value, bool writtenBackLater) : echoes (e)
        {
            const std::lock_guard<std::mutex> lock (echoes.expectedLock);
            if (writtenBackLater)
                if (const auto found = echoes.find (id); found != echoes.expected.end())
                    *found = { id, true, (float) value };
            echoes.inCall = { std::this_thread::get_id(), id, (float) value };
        }
        ~Sending()
        {
            const std::lock_guard<std::mutex> lock (echoes.expectedLock);
            echoes.inCall = {};
        }
        Sending (const Sending&) = delete;
        Sending& operator= (const Sending&) = delete;

    private:
        OwnEditEchoes& echoes;
    };

    // Whether the host's write of this value is the echo of one the plug-in sent. The later echo
    // is expected once: a write of the same value after it is the host's own.
    bool isEcho (Steinberg::Vst::ParamID id, double value)
    {
        const auto written = (float) value;
        const std::lock_guard<std::mutex> lock (expectedLock);
        if (inCall.thread == std::this_thread::get_id() && inCall.id == id && inCall.value == written)
            return true;
        const auto found = find (id);
        if (found == expected.end() || ! found->due || found->value != written)
            return false;
        found->due = false;
        return true;
    }

private:
    struct Expected
    {
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        bool due = false;
        float value = 0.0f;
    };

    // A few dozen parameters: a look along the list costs nothing.
    std::vector<Expected>::iterator find (Steinberg::Vst::ParamID id)
    {
        return std::find_if (expected.begin(), expected.end(), [id] (const Expected& e) { return e.id == id; });
    }

    // The value a thread is sending now, by the thread's id: thread-local storage would allocate on a
    // thread's first use, and a host may write values on its audio thread.
    struct InCall
    {
        std::thread::id thread {};
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        float value = 0.0f;
    };

    std::mutex expectedLock;
    std::vector<Expected> expected;
    InCall inCall;
};
} // namespace tarvo::vst3
