#pragma once

#include <JuceHeader.h>

#include <clap/stream.h>

namespace tarvo::clap
{
// Hosts may take or give any number of bytes per call: both loop until done.
// False on a stream error, or when a write makes no progress.
bool writeWholeBlock (const clap_ostream_t&, const juce::MemoryBlock&);
// Reads until the host reports the end (0) and appends to `into`.
bool readWholeStream (const clap_istream_t&, juce::MemoryBlock& into);
} // namespace tarvo::clap
