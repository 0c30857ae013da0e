#pragma once

#include <JuceHeader.h>

#include <clap/stream.h>

namespace tarvo::host
{
// The streams our host hands to state save and load. A host may serve any number of bytes per
// call; a limit above 0 makes these serve few (reads: a random 1..limit each time) to prove that
// the plug-in loops until done.
class ClapReadStream
{
public:
    ClapReadStream (const juce::MemoryBlock& source, int maxBytesPerRead);
    const clap_istream_t* stream() const noexcept { return &istream; }

private:
    const juce::MemoryBlock& source;
    size_t position = 0;
    int limit;
    juce::Random random { 20 };
    clap_istream_t istream;
};

class ClapWriteStream
{
public:
    ClapWriteStream (juce::MemoryBlock& destination, int maxBytesPerWrite);
    const clap_ostream_t* stream() const noexcept { return &ostream; }

private:
    juce::MemoryBlock& destination;
    int limit;
    clap_ostream_t ostream;
};
} // namespace tarvo::host
