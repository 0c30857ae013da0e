#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// One entry of the MIDI-learn map: a controller and the parameter it drives.
struct MidiMapping
{
    juce::int32 number; // controller 0..127
    juce::String param; // parameter id
};

// The index of the parameter with this id in the processor's parameter list (host order), or -1.
int parameterIndexOf (const juce::AudioProcessor&, const juce::String& id);
} // namespace tarvo
