#pragma once

#include "presets/FactoryPreset.h"

namespace tarvo
{
// "ratio1" .. "ratio4" with only button n lit; any n outside 1..4 leaves all four off.
std::vector<ParamValue> ratioButtons (int n);

// "ratio1" .. "ratio4", all lit.
std::vector<ParamValue> allRatioButtons();

// "unit2Ratio1" .. "unit2Ratio4": n = 0 lights all four, n = 1..4 only that button.
std::vector<ParamValue> unit2RatioButtons (int n);

// "sideRatio1" .. "sideRatio4", by the same rule as unit2RatioButtons.
std::vector<ParamValue> sideRatioButtons (int n);

// a followed by b.
std::vector<ParamValue> concatPresetValues (std::vector<ParamValue> a, const std::vector<ParamValue>& b);

// Attack time in microseconds at knob position p (1 = slowest 800 us, 7 = fastest 20 us).
float attackAtKnob (float p);

// Release time in milliseconds at knob position p (1 = slowest 1100 ms, 7 = fastest 50 ms).
float releaseAtKnob (float p);

// The value of the first entry with this id, or the fallback when the list does not name it.
float findPresetValue (const std::vector<ParamValue>& entries, juce::StringRef id, float fallback);
} // namespace tarvo
