/*
 * Drives the JUCE processor from one CLAP process call. Input ports are copied into the scratch
 * buffer that prepare sized. The block is cut into sub-blocks that end at each parameter event, so
 * each value changes at its own sample. MIDI from note port 0 collects in the MidiBuffer, with
 * offsets relative to its sub-block. The main output is copied back at the end. Events are walked
 * once in the host's order, so the cuts depend on that order being by time.
 */
#include "plugin/clap/ClapBlockRenderer.h"

#include <limits>

namespace tarvo::clap
{
namespace
{
// prepare reserves this much, and addMidi drops any event that would go past it, so the audio
// thread never grows the MidiBuffer.
constexpr int midiBytesPerBlock = 16384; // some 1500 short messages per block before any are dropped
constexpr int bytesPerMidiEvent = 16;    // a short message as MidiBuffer stores it, rounded up

// Clamps the unsigned CLAP timestamp to int's maximum, so a huge time never casts to a negative
// offset.
int eventTime (const clap_input_events_t& in, uint32_t index)
{
    const auto* e = in.get (&in, index);
    return static_cast<int> (juce::jmin (e->time, static_cast<uint32_t> (std::numeric_limits<int>::max())));
}

bool isCore (const clap_event_header_t& e, uint16_t type) { return e.space_id == CLAP_CORE_EVENT_SPACE_ID && e.type == type; }

bool isParameterChange (const clap_event_header_t& e) { return isCore (e, CLAP_EVENT_PARAM_VALUE); }

// The next sample at which a parameter (or bypass) changes, from event index `from` on.
int nextParameterChange (const clap_input_events_t& in, uint32_t from, uint32_t count, int frames)
{
    // Returns the time of the first parameter event from `from` on, clamped to frames. When none
    // is left, the sub-block runs to the end of the block.
    for (auto i = from; i < count; ++i)
        if (isParameterChange (*in.get (&in, i)))
            return juce::jmin (eventTime (in, i), frames);
    return frames;
}

const float* channelData (const clap_audio_buffer_t* ports, uint32_t portCount, uint32_t port, int channel)
{
    if (ports == nullptr || port >= portCount)
        return nullptr;
    const auto& p = ports[port];
    return static_cast<uint32_t> (channel) < p.channel_count && p.data32 != nullptr ? p.data32[channel] : nullptr;
}
} // namespace

ClapBlockRenderer::ClapBlockRenderer (juce::AudioProcessor& p, ClapParameters& params) : processor (p), parameters (params) {}

void ClapBlockRenderer::prepare (const PortConfig& c, int maxFramesToUse)
{
    config = c;
    capacity = juce::jmax (1, maxFramesToUse);
    // The output overwrites the first channels in place, so the buffer takes whichever is wider:
    // all inputs, or the main output.
    scratch.setSize (juce::jmax (c.inputChannels(), c.mainOut), capacity);
    midiCapacityBytes = midiBytesPerBlock;
    midi.ensureSize (static_cast<size_t> (midiCapacityBytes));
}

void ClapBlockRenderer::process (const clap_process_t& p)
{
    // With zero frames the loop below never runs, so every event goes to the trailing loop: values
    // apply and MIDI is dropped.
    const auto frames = static_cast<int> (p.frames_count);
    copyInputs (p, frames);

    const auto* in = p.in_events;
    const auto count = in != nullptr ? in->size (in) : 0u;
    uint32_t i = 0;
    for (int start = 0; start < frames;)
    {
        for (; i < count && eventTime (*in, i) <= start; ++i) // due now: values apply before this sub-block
            handle (*in->get (in, i), 0);
        // Example with 256 frames, parameter events at 0 and 100, and MIDI at 50. Pass one applies
        // the value at 0, cuts at 100, queues the MIDI at offset 50 and renders 0..100. Pass two
        // applies the value at 100 and renders 100..256.
        const auto end = nextParameterChange (*in, i, count, frames);
        for (; i < count && eventTime (*in, i) < end; ++i) // only MIDI can fall inside the sub-block
            handle (*in->get (in, i), eventTime (*in, i) - start);
        render (start, end);
        start = end;
    }
    for (; i < count; ++i) // stamped past the block: the values still count, the MIDI is late
        handle (*in->get (in, i), -1);

    copyOutputs (p, frames);
}

// An offset of -1 makes handle apply every value and skip every MIDI event, since there is no
// audio to place it in.
void ClapBlockRenderer::applyEvents (const clap_input_events_t* in)
{
    const auto count = in != nullptr ? in->size (in) : 0u;
    for (uint32_t i = 0; i < count; ++i)
        handle (*in->get (in, i), -1);
}

void ClapBlockRenderer::handle (const clap_event_header_t& e, int midiOffset)
{
    if (isParameterChange (e))
        parameters.applyHostValue (reinterpret_cast<const clap_event_param_value_t&> (e));
    else if (isCore (e, CLAP_EVENT_MIDI) && midiOffset >= 0)
        addMidi (reinterpret_cast<const clap_event_midi_t&> (e), midiOffset);
}

void ClapBlockRenderer::addMidi (const clap_event_midi_t& e, int offset)
{
    // Only note port 0 is read. The size check comes before the add, so the buffer stays inside
    // what prepare reserved.
    if (e.port_index != 0 || midi.data.size() + bytesPerMidiEvent > midiCapacityBytes)
        return;
    // Clamped to 1..3 because a CLAP MIDI event carries exactly three data bytes.
    const auto length = juce::MidiMessage::getMessageLengthFromFirstByte (e.data[0]);
    midi.addEvent (e.data, juce::jlimit (1, 3, length), offset);
}

void ClapBlockRenderer::render (int start, int end)
{
    if (end <= start)
        return;
    // A view over scratch starting at sample start, with no copy, so the processor writes this
    // sub-block in place.
    juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), scratch.getNumChannels(), start, end - start);
    if (processor.isSuspended())
        block.clear();
    else if (parameters.bypassed())
        processor.processBlockBypassed (block, midi);
    else
        processor.processBlock (block, midi);
    // Cleared after each sub-block, so its events, with offsets relative to that sub-block, reach
    // the processor once, even when it was suspended.
    midi.clear();
}

void ClapBlockRenderer::copyInputs (const clap_process_t& p, int frames)
{
    for (int ch = 0; ch < scratch.getNumChannels(); ++ch)
    {
        const float* source = nullptr;
        if (ch < config.mainIn)
            source = channelData (p.audio_inputs, p.audio_inputs_count, 0, ch);
        else if (ch < config.inputChannels())
            source = channelData (p.audio_inputs, p.audio_inputs_count, 1, ch - config.mainIn);

        // Channels with no host data become silence, including any beyond the inputs when the main
        // output is wider.
        if (source != nullptr)
            scratch.copyFrom (ch, 0, source, frames);
        else
            scratch.clear (ch, 0, frames);
    }
}

void ClapBlockRenderer::copyOutputs (const clap_process_t& p, int frames)
{
    if (p.audio_outputs == nullptr || p.audio_outputs_count == 0)
        return;
    auto& out = p.audio_outputs[0];
    out.constant_mask = 0;
    // Copies only port 0, and only channels that are both configured and offered by the host;
    // side-chain channels in scratch are never output.
    for (int ch = 0; ch < config.mainOut && static_cast<uint32_t> (ch) < out.channel_count; ++ch)
        if (out.data32 != nullptr && out.data32[ch] != nullptr)
            juce::FloatVectorOperations::copy (out.data32[ch], scratch.getReadPointer (ch), frames);
}
} // namespace tarvo::clap
