/*
 * Builds the CLAP event lists our host passes to process() and flush(). Input events are stored as
 * unions in a vector kept sorted by time, and the list's size and get callbacks read that vector
 * through ctx. The output list keeps only the parameter values and gestures the plug-in pushes.
 * take() then hands them over and empties the store.
 */
#include "tools/host/ClapHostEvents.h"

#include <algorithm>
#include <utility>

namespace tarvo::host
{
namespace
{
clap_event_header_t header (uint32_t size, uint32_t time, uint16_t type)
{
    // Every event is in the core space, with no flags set.
    return { size, time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
}
} // namespace

ClapInputEvents::ClapInputEvents()
{
    // The callbacks are captureless lambdas, so they reach the object only through ctx. The object
    // must stay where it is while the plug-in holds the list.
    events.ctx = this;
    events.size = [] (const clap_input_events_t* list)
    { return static_cast<uint32_t> (static_cast<const ClapInputEvents*> (list->ctx)->stored.size()); };
    events.get = [] (const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t*
    {
        const auto& all = static_cast<const ClapInputEvents*> (list->ctx)->stored;
        // An index past the end yields nullptr, not an out-of-range read.
        return index < all.size() ? &all[index].header : nullptr;
    };
}

void ClapInputEvents::addParameterValue (uint32_t time, clap_id id, void* cookie, double plainValue)
{
    Event e {};
    e.parameter.header = header (sizeof (clap_event_param_value_t), time, CLAP_EVENT_PARAM_VALUE);
    e.parameter.param_id = id;
    e.parameter.cookie = cookie;
    // The -1 values are CLAP's wildcards, so the value applies to the parameter as a whole rather
    // than to one note, port, channel or key.
    e.parameter.note_id = -1;
    e.parameter.port_index = -1;
    e.parameter.channel = -1;
    e.parameter.key = -1;
    e.parameter.value = plainValue;
    insertInOrder (e);
}

void ClapInputEvents::addMidi (uint32_t time, const uint8_t* bytes, int size)
{
    Event e {};
    e.midi.header = header (sizeof (clap_event_midi_t), time, CLAP_EVENT_MIDI);
    e.midi.port_index = 0;
    // At most 3 bytes are copied. Since e was zeroed, a shorter message leaves the rest of data as
    // 0.
    std::copy (bytes, bytes + std::min (size, 3), e.midi.data);
    insertInOrder (e);
}

// After every event with the same or an earlier time: the list stays sorted, same-time events keep
// the order they were added in.
void ClapInputEvents::insertInOrder (const Event& e)
{
    // upper_bound finds the first event later than e. For stored times [0, 5, 5, 9], a new event
    // at 5 goes in at index 3, after both existing 5s.
    const auto at = std::upper_bound (stored.begin(), stored.end(), e.header.time,
                                      [] (uint32_t time, const Event& other) { return time < other.header.time; });
    stored.insert (at, e);
}

ClapOutputEvents::ClapOutputEvents()
{
    events.ctx = this;
    events.try_push = [] (const clap_output_events_t* list, const clap_event_header_t* e)
    {
        auto& self = *static_cast<ClapOutputEvents*> (list->ctx);
        // A null pointer or an event outside the core space is refused with false.
        if (e == nullptr || e->space_id != CLAP_CORE_EVENT_SPACE_ID)
            return false;
        // The size is checked before the header is reinterpreted as the larger struct, so a short
        // event is never read past its end.
        if (e->type == CLAP_EVENT_PARAM_VALUE && e->size >= sizeof (clap_event_param_value_t))
        {
            const auto& v = *reinterpret_cast<const clap_event_param_value_t*> (e);
            self.received.push_back ({ e->type, v.param_id, v.value });
        }
        else if ((e->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || e->type == CLAP_EVENT_PARAM_GESTURE_END)
                 && e->size >= sizeof (clap_event_param_gesture_t))
        {
            self.received.push_back ({ e->type, reinterpret_cast<const clap_event_param_gesture_t*> (e)->param_id, 0.0 });
        }
        // Any other core event is accepted but not kept.
        return true;
    };
}

// Swaps in an empty vector, so each event is returned by exactly one take().
std::vector<ClapOutputEvents::Received> ClapOutputEvents::take() { return std::exchange (received, {}); }
} // namespace tarvo::host
