#pragma once

#include <JuceHeader.h>

#include <cstdint>

namespace tarvo
{
// The numeric id a host sees for a parameter's string id, in every format: the hash JUCE's VST3
// wrapper publishes (String::hashCode with the sign bit cleared, as some hosts drop negative ids).
// Stable as long as the string id stays, so host automation survives new versions.
inline std::uint32_t numericParameterId (const juce::String& id)
{
    return static_cast<std::uint32_t> (id.hashCode()) & 0x7fffffffu;
}
} // namespace tarvo
