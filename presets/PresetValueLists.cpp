/*
 * Builds the value lists that factory presets are assembled from: four-button ratio sets, joined
 * lists, times at knob positions, and lookup by id.
 */
#include "presets/PresetValueLists.h"

#include "parameters/ParameterIds.h"

#include <cmath>

namespace tarvo
{
namespace
{
using ButtonIds = const char* const[4];

constexpr ButtonIds mainButtonIds { paramIds::ratio1, paramIds::ratio2, paramIds::ratio3, paramIds::ratio4 };
constexpr ButtonIds unit2ButtonIds { paramIds::unit2Ratio1, paramIds::unit2Ratio2, paramIds::unit2Ratio3, paramIds::unit2Ratio4 };
constexpr ButtonIds sideButtonIds { paramIds::sideRatio1, paramIds::sideRatio2, paramIds::sideRatio3, paramIds::sideRatio4 };

// Button b gets 1 when allLit is set or b equals lit, otherwise 0; ids[b - 1] maps buttons 1..4 to
// slots 0..3.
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
    // Attack at p = 4 is 800 * (20 / 800)^0.5, which is about 126.5 us, halfway along the log
    // curve.
    const auto time = slowest * std::pow (fastest / slowest, (p - 1.0f) / 6.0f);
    // jlimit catches positions outside 1..7: p = 0 would give more than 800, so the result is
    // clamped to 800.
    return juce::jlimit (fastest, slowest, time);
}
} // namespace

std::vector<ParamValue> ratioButtons (int n)        { return buttonSet (mainButtonIds, false, n); }
std::vector<ParamValue> allRatioButtons()           { return buttonSet (mainButtonIds, true, 0); }
// n == 0 sets allLit, so 0 lights all four here, whereas ratioButtons (0) lights none.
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
    // A linear search; when an id appears twice, the first entry wins.
    for (const auto& entry : entries)
        if (id == juce::StringRef (entry.id))
            return entry.value;
    return fallback;
}
} // namespace tarvo
