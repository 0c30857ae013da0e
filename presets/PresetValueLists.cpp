#include "presets/PresetValueLists.h"

#include <cmath>

namespace tarvo
{
namespace
{
using ButtonIds = const char* const[4];

constexpr ButtonIds mainButtonIds { "ratio1", "ratio2", "ratio3", "ratio4" };
constexpr ButtonIds unit2ButtonIds { "unit2Ratio1", "unit2Ratio2", "unit2Ratio3", "unit2Ratio4" };
constexpr ButtonIds sideButtonIds { "sideRatio1", "sideRatio2", "sideRatio3", "sideRatio4" };

std::vector<ParamValue> buttonSet (const ButtonIds& ids, bool allLit, int lit)
{
    std::vector<ParamValue> set;
    for (int button = 1; button <= 4; ++button)
        set.push_back ({ ids[button - 1], allLit || button == lit ? 1.0f : 0.0f });
    return set;
}

// The time at knob position p on a log curve from `slowest` (position 1) to `fastest`
// (position 7); float maths on purpose, so the stored values match the knob's own scale.
float timeAtKnob (float p, float slowest, float fastest)
{
    const auto time = slowest * std::pow (fastest / slowest, (p - 1.0f) / 6.0f);
    return juce::jlimit (fastest, slowest, time);
}
} // namespace

std::vector<ParamValue> ratioButtons (int n)        { return buttonSet (mainButtonIds, false, n); }
std::vector<ParamValue> allRatioButtons()           { return buttonSet (mainButtonIds, true, 0); }
std::vector<ParamValue> unit2RatioButtons (int n)   { return buttonSet (unit2ButtonIds, n == 0, n); }
std::vector<ParamValue> sideRatioButtons (int n)    { return buttonSet (sideButtonIds, n == 0, n); }

std::vector<ParamValue> concatPresetValues (std::vector<ParamValue> a, const std::vector<ParamValue>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

float attackAtKnob (float p)  { return timeAtKnob (p, 800.0f, 20.0f); }
float releaseAtKnob (float p) { return timeAtKnob (p, 1100.0f, 50.0f); }

float findPresetValue (const std::vector<ParamValue>& entries, juce::StringRef id, float fallback)
{
    for (const auto& entry : entries)
        if (id == juce::StringRef (entry.id))
            return entry.value;
    return fallback;
}
} // namespace tarvo
