#pragma once

#include "base/SystemInfo.h"

// The two log lines that every prepareToPlay writes: the audio set-up, then which build of the
// plug-in the host loaded. Called on the host's preparing thread, never from the audio callback.
namespace tarvo
{
// "prepare: 48000 Hz, buffer 512, latency 0 samples, 2 in / 2 out" (+ ", offline").
juce::String prepareLogLine (const InstanceDescription&);

// "load: TARVO-20 1.0.7 VST3, host <host>, <OS> 64-bit", the host as the description names it.
juce::String loadLogLine (const InstanceDescription&);

// Writes both lines for a processor being prepared with these values.
void logPreparation (const juce::AudioProcessor&, double sampleRate, int maximumBlockSize);
} // namespace tarvo
