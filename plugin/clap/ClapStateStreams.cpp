/*
 * Copies the processor's state between a JUCE memory block and CLAP host streams. Both directions
 * loop, because a host may take or return fewer bytes than asked on each call.
 */
#include "plugin/clap/ClapStateStreams.h"

namespace tarvo::clap
{
bool writeWholeBlock (const clap_ostream_t& stream, const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const char*> (block.getData());
    uint64_t done = 0;
    const uint64_t size = block.getSize();
    while (done < size)
    {
        const auto written = stream.write (&stream, data + done, size - done);
        // A count larger than what was left is treated as an error like zero or negative, so done
        // can never go past size.
        if (written <= 0 || static_cast<uint64_t> (written) > size - done)
            return false;
        done += static_cast<uint64_t> (written);
    }
    return true;
}

bool readWholeStream (const clap_istream_t& stream, juce::MemoryBlock& into)
{
    char chunk[4096];
    for (;;)
    {
        const auto got = stream.read (&stream, chunk, sizeof (chunk));
        // Reads go in 4096-byte chunks until the host returns 0 for the end, however short each
        // read.
        if (got == 0)
            return true;
        if (got < 0 || static_cast<uint64_t> (got) > sizeof (chunk))
            return false;
        into.append (chunk, static_cast<size_t> (got));
    }
}
} // namespace tarvo::clap
