#pragma once

// What every fuzz target shares: a throw-away HOME, JUCE with the fuzzing thread as the message
// thread, and the checks a processor must pass after every input.
#include "processor/TarvoProcessor.h"

#include <JuceHeader.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace tarvo::fuzz
{
// Once per process, before anything looks at a user folder: HOME becomes a fresh temporary folder
// (removed at exit) and JUCE is initialised on this thread.
void initialise();

// Call once the target's long-lived objects exist. At exit, release() deletes them, then JUCE shuts
// down, before the C++ statics that JUCE uses are destroyed (so no exit-time leak or double free).
void shutDownAtExit (std::function<void()> release);

// A processor as a host prepares it: stereo in and out with the side chain on, 48 kHz.
std::unique_ptr<TarvoProcessor> makePreparedProcessor();
void prepare (TarvoProcessor&);

// After an input: one timer tick (the message thread's work), then a few blocks of a test signal.
// Stops the run (abort, so libFuzzer keeps the input) when a sample is not finite or a parameter
// stands outside its range.
void checkProcessor (TarvoProcessor&);

// Each parameter's normalised value is in 0..1 and its plain value in its range, both finite.
void checkParameterRanges (TarvoProcessor&);

[[noreturn]] void fail (const juce::String& what);

juce::MemoryBlock stateOf (TarvoProcessor&);
void restore (TarvoProcessor&, const juce::MemoryBlock&);

// Replaces the file's whole content with these bytes (creating its folder).
void writeBytes (const juce::File&, const uint8_t* data, size_t size);
} // namespace tarvo::fuzz
