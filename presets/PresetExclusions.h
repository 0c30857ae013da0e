#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// True for the parameters that belong to the session or the machine rather than to a sound
// (oversampling, low-latency tracking, side-chain routing and listening, meter scale, delta
// listening, unit identity, the stereo side being edited): presets never store them, and loading
// a preset leaves them as they are.
bool isExcludedFromPresets (const juce::String& parameterId);
} // namespace tarvo
