#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// A "SLOT" tree of the live parameter values (plain). Values within 1e-6 of the reference's keep the
// reference's text; the others are converted afresh. Reads parameter values only (atomics), so any
// thread may capture; the tree it returns is new.
juce::ValueTree captureSlotTree (const juce::AudioProcessor&, const juce::ValueTree& reference);
} // namespace tarvo
