/*
 * Turns queued Event records into CLAP parameter value and gesture events. push copies each event
 * into a fixed ring under a spin lock and stamps it with the current generation. drainTo empties
 * every ready slot onto the host's queue, passing each one through leaveOut, which drops events
 * stamped before the latest state load.
 */
#include "plugin/clap/ClapOutgoingEvents.h"

#include <algorithm>

namespace tarvo::clap
{
namespace
{
clap_event_header_t header (uint32_t size, uint16_t type)
{
    // The fields are size, time 0 (the start of the block), the core event space, the type, and no
    // flags.
    return { size, 0, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
}

bool pushTo (const clap_output_events_t& out, uint16_t type, clap_id id, double value)
{
    if (type == CLAP_EVENT_PARAM_VALUE)
    {
        clap_event_param_value_t e {};
        e.header = header (sizeof (e), type);
        e.param_id = id;
        // The -1 fields are wildcards, so the value applies to the parameter as a whole.
        e.note_id = -1;
        e.port_index = -1;
        e.channel = -1;
        e.key = -1;
        e.value = value;
        return out.try_push (&out, &e.header);
    }
    clap_event_param_gesture_t e {};
    e.header = header (sizeof (e), type);
    e.param_id = id;
    return out.try_push (&out, &e.header);
}
} // namespace

void ClapOutgoingEvents::push (const Event& event)
{
    const juce::SpinLock::ScopedLockType lock (producerLock);
    const auto scope = fifo.write (1);
    // When the ring is full, the event is dropped without notice.
    if (scope.blockSize1 > 0)
    {
        auto& stored = events[static_cast<size_t> (scope.startIndex1)];
        stored = event;
        stored.generation = generation.load();
    }
}

void ClapOutgoingEvents::drainTo (const clap_output_events_t* out)
{
    if (out == nullptr)
        return;
    fifo.read (fifo.getNumReady()).forEach ([&] (int index)
    {
        const auto& e = events[static_cast<size_t> (index)];
        if (! leaveOut (e))
            pushTo (*out, e.type, e.id, e.value);
    });
}

bool ClapOutgoingEvents::leaveOut (const Event& e)
{
    const auto begun = begunBeforeALoad.begin();
    const auto begunEnd = begun + static_cast<std::ptrdiff_t> (begunBeforeALoadCount);
    if (e.type == CLAP_EVENT_PARAM_GESTURE_END)
    {
        const auto found = std::find (begun, begunEnd, e.id);
        if (found == begunEnd)
            return false;
        *found = *(begunEnd - 1);
        --begunBeforeALoadCount;
        return true;
    }
    if (e.generation == generation.load())
        return false;
    if (e.type == CLAP_EVENT_PARAM_VALUE)
        return true;
    // With the list full, the begin goes out, and its later end is not found in the list, so it
    // goes out too.
    if (begunBeforeALoadCount == begunBeforeALoad.size())
        return false;
    begunBeforeALoad[begunBeforeALoadCount++] = e.id;
    return true;
}
} // namespace tarvo::clap
