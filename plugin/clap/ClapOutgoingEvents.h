#pragma once

#include <JuceHeader.h>

#include <clap/events.h>

#include <array>
#include <atomic>

namespace tarvo::clap
{
// Parameter gestures and values that the plug-in itself makes (timer, editor, MIDI learn), queued
// on the thread that makes them and handed to the host as output events by the next process() or
// flush(). The queue has a fixed size: the audio side neither allocates nor locks.
class ClapOutgoingEvents
{
public:
    // Any thread but the audio thread; producers are serialised among themselves.
    void pushValue (clap_id id, double plain) { push ({ CLAP_EVENT_PARAM_VALUE, id, plain }); }
    void pushGesture (clap_id id, bool begins) { push ({ static_cast<uint16_t> (begins ? CLAP_EVENT_PARAM_GESTURE_BEGIN : CLAP_EVENT_PARAM_GESTURE_END), id, 0.0 }); }

    // The thread in process() or flush(); events that the host does not take are dropped.
    void drainTo (const clap_output_events_t*);

    // A state load supersedes the values queued before it (the host reads the loaded ones through
    // a rescan): they are left out when drained, and so are the gestures begun before it, each with
    // its end (a touch without a value would still be a touch to the host's automation).
    void dropQueuedValues() { generation.fetch_add (1); }

private:
    struct Event
    {
        uint16_t type;
        clap_id id;
        double value;
        uint32_t generation = 0;
    };

    void push (const Event&);
    bool leaveOut (const Event&); // the draining thread's


    static constexpr int capacity = 2048; // far more than a host period of knob movements
    std::array<Event, capacity> events {};
    juce::AbstractFifo fifo { capacity };
    juce::SpinLock producerLock;
    std::atomic<uint32_t> generation { 0 };

    // Parameters whose begin was left out, until their end comes: the draining thread's only. More
    // than the plug-in has parameters; when full, a begin goes out as it is.
    std::array<clap_id, 256> begunBeforeALoad {};
    size_t begunBeforeALoadCount = 0;
};
} // namespace tarvo::clap
