// Host state chunks into setStateInformation on a real processor, then what a host does next:
// save the project and open it again.
#include "tests/fuzz/FuzzSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
using namespace tarvo::fuzz;

struct Target
{
    std::unique_ptr<TarvoProcessor> processor = makePreparedProcessor();
    juce::MemoryBlock newInstanceState = stateOf (*processor);
};

std::unique_ptr<Target> fixture;
Target& target() { return *fixture; }

// An input that is not in JUCE's binary XML framing is taken as the document's text and framed
// the way copyXmlToBinary frames it, so the fuzzer can work on the XML directly.
juce::MemoryBlock chunkOf (const uint8_t* data, size_t size)
{
    constexpr uint32_t magic = 0x21324356; // "VC2!", little endian
    juce::MemoryBlock chunk (data, size);
    if (size >= 4 && juce::ByteOrder::littleEndianInt (data) == magic)
        return chunk;

    juce::MemoryOutputStream out;
    out.writeInt (static_cast<int> (magic));
    out.writeInt (static_cast<int> (size));
    out.write (data, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::vector<float> normalisedValues (TarvoProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

// A saved state opens with every parameter where it was saved.
void checkReloadKeepsValues (TarvoProcessor& processor)
{
    const auto before = normalisedValues (processor);
    restore (processor, stateOf (processor));
    const auto after = normalisedValues (processor);
    const auto& list = processor.getParameters();
    for (size_t i = 0; i < before.size(); ++i)
        if (std::abs (before[i] - after[i]) > 1.0e-6f)
            fail ("saving and reloading moved " + list[static_cast<int> (i)]->getName (64) + " from "
                  + juce::String (before[i]) + " to " + juce::String (after[i]));
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    fixture = std::make_unique<Target>();
    shutDownAtExit ([] { fixture.reset(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > static_cast<size_t> (std::numeric_limits<int>::max() / 2))
        return -1;

    auto& t = target();
    restore (*t.processor, t.newInstanceState); // every input starts from the same settings

    restore (*t.processor, chunkOf (data, size));
    checkProcessor (*t.processor);

    checkReloadKeepsValues (*t.processor);
    checkProcessor (*t.processor);
    return 0;
}
