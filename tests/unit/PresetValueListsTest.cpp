/*
 * Checks the preset helpers: lists of ratio-button values, joining two lists, attack and release
 * times at each knob position, looking up one value in a list, and which parameters presets leave
 * out. describe renders a list as space-separated id=value pairs in list order, so a whole list,
 * with its order and values, is compared as one string.
 */
#include "presets/PresetExclusions.h"
#include "presets/PresetValueLists.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{
juce::String describe (const std::vector<ParamValue>& entries)
{
    juce::StringArray parts;
    for (const auto& entry : entries)
        parts.add (juce::String (entry.id) + "=" + juce::String (entry.value));
    return parts.joinIntoString (" ");
}
} // namespace

TEST (PresetValueLists, MainRatioButtons)
{
    // Only the button with the given number is lit; numbers outside 1 to 4, such as 0 and 5, light
    // none.
    EXPECT_EQ (describe (ratioButtons (2)), "ratio1=0 ratio2=1 ratio3=0 ratio4=0");
    EXPECT_EQ (describe (ratioButtons (4)), "ratio1=0 ratio2=0 ratio3=0 ratio4=1");
    EXPECT_EQ (describe (ratioButtons (0)), "ratio1=0 ratio2=0 ratio3=0 ratio4=0");
    EXPECT_EQ (describe (ratioButtons (5)), "ratio1=0 ratio2=0 ratio3=0 ratio4=0");
    EXPECT_EQ (describe (allRatioButtons()), "ratio1=1 ratio2=1 ratio3=1 ratio4=1");
}

TEST (PresetValueLists, Unit2AndSideSetsLightAllFourForZero)
{
    // Unlike the main set, the unit 2 and side lists treat 0 as all four lit.
    EXPECT_EQ (describe (unit2RatioButtons (0)), "unit2Ratio1=1 unit2Ratio2=1 unit2Ratio3=1 unit2Ratio4=1");
    EXPECT_EQ (describe (unit2RatioButtons (3)), "unit2Ratio1=0 unit2Ratio2=0 unit2Ratio3=1 unit2Ratio4=0");
    EXPECT_EQ (describe (sideRatioButtons (0)), "sideRatio1=1 sideRatio2=1 sideRatio3=1 sideRatio4=1");
    EXPECT_EQ (describe (sideRatioButtons (1)), "sideRatio1=1 sideRatio2=0 sideRatio3=0 sideRatio4=0");
}

TEST (PresetValueLists, ConcatKeepsBothListsInOrder)
{
    EXPECT_EQ (describe (concatPresetValues (ratioButtons (1), { { "input", 20 }, { "mix", 50 } })),
               "ratio1=1 ratio2=0 ratio3=0 ratio4=0 input=20 mix=50");
    // Two empty lists join to an empty list, which describe renders as an empty string.
    EXPECT_EQ (describe (concatPresetValues ({}, {})), "");
}

TEST (PresetValueLists, KnobPositionsMatchTheTimeCurves)
{
    // Knob positions 1 to 7 give the same times as the sixths of the attack and release ranges,
    // 800 to 20 us and 1100 to 50 ms, each checked to a millionth of its value.
    const float attack[] { 800.0f, 432.59348f, 233.92140f, 126.49110f, 68.399033f, 36.986225f, 20.0f };
    const float release[] { 1100.0f, 657.13647f, 392.57123f, 234.52078f, 140.10197f, 83.69648f, 50.0f };
    for (int p = 1; p <= 7; ++p)
    {
        EXPECT_NEAR (attackAtKnob ((float) p), attack[p - 1], attack[p - 1] * 1.0e-6f) << p;
        EXPECT_NEAR (releaseAtKnob ((float) p), release[p - 1], release[p - 1] * 1.0e-6f) << p;
    }
    // The end positions are exact, with no rounding allowance.
    EXPECT_EQ (attackAtKnob (1), 800.0f);
    EXPECT_EQ (attackAtKnob (7), 20.0f);
    EXPECT_EQ (releaseAtKnob (1), 1100.0f);
    EXPECT_EQ (releaseAtKnob (7), 50.0f);
}

TEST (PresetValueLists, KnobPositionsOutsideTheScaleAreClamped)
{
    // Positions below 1 hold to the first value, and positions above 7 hold to the last.
    EXPECT_EQ (attackAtKnob (0), 800.0f);
    EXPECT_EQ (attackAtKnob (-3), 800.0f);
    EXPECT_EQ (attackAtKnob (8), 20.0f);
    EXPECT_EQ (releaseAtKnob (0), 1100.0f);
    EXPECT_EQ (releaseAtKnob (12), 50.0f);
}

TEST (PresetValueLists, FindPresetValueTakesTheFirstEntryOrTheFallback)
{
    const std::vector<ParamValue> entries { { "mix", 40 }, { "input", 12 }, { "mix", 70 } };
    // With "mix" listed twice, the first entry, 40, wins; an absent ID, a differently cased ID and
    // an empty list each give the fallback.
    EXPECT_EQ (findPresetValue (entries, "mix", 100), 40.0f);
    EXPECT_EQ (findPresetValue (entries, "input", 28), 12.0f);
    EXPECT_EQ (findPresetValue (entries, "output", 12.6f), 12.6f);
    EXPECT_EQ (findPresetValue (entries, "Mix", -1), -1.0f);
    EXPECT_EQ (findPresetValue ({}, "mix", 100), 100.0f);
}

TEST (PresetExclusions, ExactlyTheTenSessionParameters)
{
    for (auto id : { "os", "osRender", "tracking", "scExt", "scListen", "scale", "delta", "tolerance",
                     "unitSerial", "stereoEdit" })
        EXPECT_TRUE (isExcludedFromPresets (id)) << id;

    // Matching is exact and case-sensitive: "OS", "Scale", a longer ID and an empty one are all
    // kept in presets.
    for (auto id : { "OS", "Scale", "input", "unitSerial2", "stereoSplit", "unit2On", "" })
        EXPECT_FALSE (isExcludedFromPresets (id)) << id;
}
} // namespace tarvo::test
