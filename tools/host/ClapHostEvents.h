#pragma once

#include <clap/events.h>

#include <cstdint>
#include <vector>

namespace tarvo::host
{
// The events one process() or flush() call receives from our host, kept in time order.
class ClapInputEvents
{
public:
    ClapInputEvents();

    void clear() { stored.clear(); }
    void addParameterValue (uint32_t time, clap_id, void* cookie, double plainValue);
    void addMidi (uint32_t time, const uint8_t* bytes, int size);
    bool isEmpty() const noexcept { return stored.empty(); }

    const clap_input_events_t* list() const noexcept { return &events; }

private:
    union Event
    {
        clap_event_header_t header;
        clap_event_param_value_t parameter;
        clap_event_midi_t midi;
    };

    void insertInOrder (const Event&);

    std::vector<Event> stored;
    clap_input_events_t events;
};

// The parameter events a plug-in sends back: values and gestures, in the order it sent them.
class ClapOutputEvents
{
public:
    struct Received
    {
        uint16_t type; // CLAP_EVENT_PARAM_VALUE, _GESTURE_BEGIN or _GESTURE_END
        clap_id id;
        double value;
    };

    ClapOutputEvents();

    std::vector<Received> take();
    const clap_output_events_t* list() const noexcept { return &events; }

private:
    std::vector<Received> received;
    clap_output_events_t events;
};
} // namespace tarvo::host
