#pragma once

#include <JuceHeader.h>

namespace tarvo::host
{
// The processor's parameter ids in host order, read from the same layout the plug-ins build.
// Hosts see only numeric ids; this lets the tools address parameters by their string id.
const juce::StringArray& parameterDirectory();

// Plain value to the normalised value a host sends. Switches and choices map by index; everything
// else goes through the plug-in's own text-to-value function with the unit appended.
float normalisedFromPlain (juce::AudioProcessorParameter&, float plainValue);
} // namespace tarvo::host
