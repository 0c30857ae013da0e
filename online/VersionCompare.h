#pragma once

#include <JuceHeader.h>

namespace tarvo::online
{
// The text's leading integer: optional white space and sign, then decimal digits; no digits give
// 0. Values beyond the int64 range saturate instead of wrapping round.
juce::int64 leadingInteger (const juce::String& text);

// Compares two dotted versions part by part ("1.0.8" > "1.0.7", "1.0.7" == "1.0.7.0",
// "1.0.07" == "1.0.7"); a missing part or one without leading digits counts as 0.
// Returns -1, 0 or 1.
int compareVersions (const juce::String& a, const juce::String& b);
} // namespace tarvo::online
