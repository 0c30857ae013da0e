#pragma once

#include "plugin/clap/ClapParameters.h"
#include "plugin/clap/ClapPortConfigs.h"

#include <JuceHeader.h>

#include <clap/process.h>

namespace tarvo::clap
{
// Runs the processor over one CLAP process call. The host's ports are copied into one JUCE buffer
// laid out as JUCE expects (main input, then side chain; main output over the first channels), the
// block is split where parameter or bypass events fall so each takes effect at its own sample,
// MIDI events reach the processor's MidiBuffer at their offsets, and the main output is copied back.
// Only prepare() allocates.
class ClapBlockRenderer
{
public:
    ClapBlockRenderer (juce::AudioProcessor&, ClapParameters&);

    // Main thread, in activate.
    void prepare (const PortConfig&, int maxFrames);
    int maxFrames() const noexcept { return capacity; }

    // Audio thread.
    void process (const clap_process_t&);
    // Every event at once, for params.flush.
    void applyEvents (const clap_input_events_t*);

private:
    void copyInputs (const clap_process_t&, int frames);
    void copyOutputs (const clap_process_t&, int frames);
    void render (int start, int end);
    void handle (const clap_event_header_t&, int midiOffset);
    void addMidi (const clap_event_midi_t&, int offset);

    juce::AudioProcessor& processor;
    ClapParameters& parameters;
    PortConfig config;
    juce::AudioBuffer<float> scratch;
    juce::MidiBuffer midi;
    int capacity = 0;
    int midiCapacityBytes = 0;
};
} // namespace tarvo::clap
