#pragma once

#include <pluginterfaces/vst/vsttypes.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace tarvo::vst3
{
// What a host writes back of the plug-in's own edits: no newer write of the host's. A JUCE host
// writes each value the plug-in sends it back into the controller: inside the plug-in's performEdit
// when the controller answers another value by then, and, for a value sent from another thread than
// its message thread, once more when its parameter dispatcher next flushes (as a float, on its
// message thread, 60 times a second). Taken for the host's own write, either would drop a newer
// value of the plug-in's still waiting for the host, and with the transport stopped set the
// processor back, also past a restore that came in between.
//
// The flush writes what the dispatcher holds for the parameter then: the plug-in's value, or a
// value of the host's own that replaced it (its automation), after which the plug-in's never comes;
// and a write of the host's own on its message thread in between leaves the plug-in's value waiting
// in the dispatcher, to be written after it. So a write of the value sent is its echo for as long
// as the flush may still bring it (echoWindow after the send ended), however often it comes and
// whatever came in between; past that, every write is the host's own. Any thread; the lock is held
// only to change or read what is expected, never across a call.
class OwnEditEchoes
{
public:
    using Clock = std::chrono::steady_clock;

private:
    struct Expected
    {
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        float value = 0.0f;
        bool sending = false;            // its performEdit is under way
        Clock::time_point expectedUntil; // once sent: the last moment its write-back may come
    };

public:
    // Sixty flushes a second, on a message thread a busy machine may hold up for a while.
    static constexpr std::chrono::milliseconds echoWindow { 250 };

    explicit OwnEditEchoes (Clock::time_point (*clock)() = &Clock::now) : now (clock) {}

    // Before any edit is sent: the parameters edits may name.
    template <typename ParamIds>
    void setParameterIds (const ParamIds& ids)
    {
        const std::lock_guard<std::mutex> lock (expectedLock);
        expected.clear();
        for (const auto id : ids)
            expected.push_back ({ id, 0.0f, false, Clock::time_point() });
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
            expected = writtenBackLater ? echoes.find (id) : nullptr;
            if (expected != nullptr)
                *expected = { id, (float) value, true, Clock::time_point() };
            echoes.inCall = { std::this_thread::get_id(), id, (float) value };
        }
        ~Sending()
        {
            const std::lock_guard<std::mutex> lock (echoes.expectedLock);
            echoes.inCall = {};
            if (expected != nullptr)
                *expected = { expected->id, expected->value, false, echoes.now() + echoWindow };
        }
        Sending (const Sending&) = delete;
        Sending& operator= (const Sending&) = delete;

    private:
        OwnEditEchoes& echoes;
        Expected* expected = nullptr;
    };

    // Whether the host's write of this value is the echo of one the plug-in sent.
    bool isEcho (Steinberg::Vst::ParamID id, double value)
    {
        const auto written = (float) value;
        const std::lock_guard<std::mutex> lock (expectedLock);
        if (inCall.thread == std::this_thread::get_id() && inCall.id == id && inCall.value == written)
            return true;
        const auto* e = find (id);
        return e != nullptr && e->value == written && (e->sending || now() <= e->expectedUntil);
    }

private:
    // A few dozen parameters: a look along the list costs nothing. The list is made before any
    // edit and never changes size after.
    Expected* find (Steinberg::Vst::ParamID id)
    {
        const auto found = std::find_if (expected.begin(), expected.end(), [id] (const Expected& e) { return e.id == id; });
        return found != expected.end() ? &*found : nullptr;
    }

    // The value a thread is sending now, by the thread's id: thread-local storage would allocate on
    // a thread's first use, and a host may write values on its audio thread.
    struct InCall
    {
        std::thread::id thread {};
        Steinberg::Vst::ParamID id = Steinberg::Vst::kNoParamId;
        float value = 0.0f;
    };

    Clock::time_point (*const now)();
    std::mutex expectedLock;
    std::vector<Expected> expected;
    InCall inCall;
};
} // namespace tarvo::vst3
