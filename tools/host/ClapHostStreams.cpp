/*
 * Implements the read and write callbacks of the CLAP state streams over a juce::MemoryBlock, each
 * reaching its object through ctx. Reads serve bytes from a position that moves forward; writes
 * append to the block. Both are capped per call by limit when it is above 0.
 */
#include "tools/host/ClapHostStreams.h"

namespace tarvo::host
{
ClapReadStream::ClapReadStream (const juce::MemoryBlock& s, int maxBytesPerRead) : source (s), limit (maxBytesPerRead)
{
    istream.ctx = this;
    istream.read = [] (const clap_istream_t* st, void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ClapReadStream*> (st->ctx);
        // Serves no more than what is left after position. At the end this is 0, so the read
        // returns 0, which tells the plug-in the stream is exhausted.
        auto n = juce::jmin (static_cast<uint64_t> (self.source.getSize() - self.position), size);
        if (self.limit > 0)
            n = juce::jmin (n, static_cast<uint64_t> (1 + self.random.nextInt (self.limit)));
        self.source.copyTo (buffer, static_cast<int> (self.position), static_cast<size_t> (n));
        self.position += static_cast<size_t> (n);
        return static_cast<int64_t> (n);
    };
}

ClapWriteStream::ClapWriteStream (juce::MemoryBlock& d, int maxBytesPerWrite) : destination (d), limit (maxBytesPerWrite)
{
    ostream.ctx = this;
    ostream.write = [] (const clap_ostream_t* st, const void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ClapWriteStream*> (st->ctx);
        // A write takes at most limit bytes and reports how many it took, so the plug-in must call
        // again for the rest. A limit of 0 takes everything.
        const auto n = self.limit > 0 ? juce::jmin (size, static_cast<uint64_t> (self.limit)) : size;
        self.destination.append (buffer, static_cast<size_t> (n));
        return static_cast<int64_t> (n);
    };
}
} // namespace tarvo::host
