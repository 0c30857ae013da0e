#pragma once

#include <JuceHeader.h>

#include <cstdint>

namespace tarvo::host
{
// The processor's parameter ids in host order, read from the same layout the plug-ins build.
// Hosts see only numeric ids; this lets the tools address parameters by their string id.
const juce::StringArray& parameterDirectory();

// The string id behind a numeric id a host sees, or an empty string.
juce::String parameterIdFor (std::uint32_t numericId);

// Plain values (dB, ms, choice index, 0/1) to and from the normalised values a VST3 host speaks,
// by the layout's own ranges. Unknown ids pass through unchanged.
float normalisedFromPlain (const juce::String& id, float plainValue);
float plainFromNormalised (const juce::String& id, float normalised);
} // namespace tarvo::host
