/*
 * Checks every factory preset value against a hand-written table of what each parameter id may
 * hold. parameterRanges maps each id to a Range, and its Kind picks which rule isLegal applies.
 * One test pins the table at 68 ids. The other walks every entry of every preset and fails on an
 * unknown id, a non-finite value, or a value outside its range.
 */
#include "presets/FactoryPreset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace tarvo::test
{
namespace
{
// What a factory preset may store for each of the plug-in's 68 parameters, in plain units.
enum class Kind
{
    continuous, // any value from low to high
    offOrRange, // 0 (Off) or a value from `off` to high
    whole,      // a bool, choice index or integer from low to high
};

struct Range
{
    Kind kind;
    // Only offOrRange reads off; it is the lowest legal non-zero value there, such as 20 for the
    // filters and 0.1 for catch.
    float low, high, off = 0.0f;
};

const std::map<juce::String, Range>& parameterRanges()
{
    // These shared ranges are reused by several ids, for example attack 20..800 and release
    // 50..1100 for all four strips.
    const Range db { Kind::continuous, 0, 48 }, outDb { Kind::continuous, -24, 24 };
    const Range attack { Kind::continuous, 20, 800 }, release { Kind::continuous, 50, 1100 };
    const Range percent { Kind::continuous, 0, 100 }, hpf { Kind::offOrRange, 20, 500, 20 };
    const Range onOff { Kind::whole, 0, 1 }, eras { Kind::whole, 0, 3 }, threeWay { Kind::whole, 0, 2 };

    // This function-local static is built on the first call and then returned by reference; the
    // locals above are only read during that build.
    static const std::map<juce::String, Range> ranges {
        { "input", db }, { "output", outDb }, { "attack", attack }, { "release", release },
        { "ratio1", onOff }, { "ratio2", onOff }, { "ratio3", onOff }, { "ratio4", onOff },
        { "era", eras }, { "dualUnit", threeWay }, { "era2", eras }, { "unitBlend", percent },
        { "fetDrive", percent }, { "xfmrDrive", percent }, { "headroom", { Kind::continuous, -24, 0 } },
        { "scHpf", hpf }, { "scHpfSlope", threeWay }, { "scTilt", { Kind::continuous, -6, 6 } },
        { "scExt", onOff }, { "scListen", onOff }, { "stereoMode", threeWay }, { "link", percent },
        { "nukeBlend", percent }, { "mix", percent }, { "dryGain", { Kind::continuous, -48, 6 } },
        { "delta", onOff }, { "autoGain", onOff }, { "colorOnly", onOff }, { "noise", onOff },
        { "catch", { Kind::offOrRange, 0.1f, 2, 0.1f } }, { "os", threeWay }, { "osRender", { Kind::whole, 0, 3 } },
        { "tracking", onOff }, { "scale", onOff }, { "unitLink", onOff },
        { "input2", db }, { "output2", outDb }, { "attack2", attack }, { "release2", release },
        { "unit2Ratio1", onOff }, { "unit2Ratio2", onOff }, { "unit2Ratio3", onOff }, { "unit2Ratio4", onOff },
        { "unit2On", onOff }, { "headroomAuto", onOff }, { "tolerance", threeWay },
        { "unitSerial", { Kind::whole, 1, 9999 } }, { "punch", percent }, { "scHpf2", hpf },
        { "sideInput", db }, { "sideOutput", outDb }, { "sideAttack", attack }, { "sideRelease", release },
        { "sideRatio1", onOff }, { "sideRatio2", onOff }, { "sideRatio3", onOff }, { "sideRatio4", onOff },
        { "sideMix", percent }, { "stereoEdit", threeWay }, { "stereoSplit", onOff },
        { "side2Input", db }, { "side2Output", outDb }, { "side2Attack", attack }, { "side2Release", release },
        { "side2Ratio1", onOff }, { "side2Ratio2", onOff }, { "side2Ratio3", onOff }, { "side2Ratio4", onOff },
    };
    return ranges;
}

// Examples of the rules: for hpf, 0 and 20..500 pass but 10 fails. For whole, 1.5 fails the
// rounding check even though it lies within 0..3.
bool isLegal (const Range& range, float value)
{
    switch (range.kind)
    {
        case Kind::continuous: return value >= range.low && value <= range.high;
        case Kind::offOrRange: return value == 0.0f || (value >= range.off && value <= range.high);
        case Kind::whole:      return value >= range.low && value <= range.high && value == std::round (value);
    }
    // Reached only if kind holds something other than the three enumerators.
    return false;
}
} // namespace

TEST (FactoryPresetRanges, TheParameterListCoversTheWholeLayout)
{
    // Fails if an id is added to or dropped from the table without updating the count.
    EXPECT_EQ (parameterRanges().size(), 68u);
}

TEST (FactoryPresetRanges, EveryValueNamesAParameterAndLiesInItsRange)
{
    for (const auto& preset : factoryPresets())
    {
        for (const auto& entry : preset.values)
        {
            const auto range = parameterRanges().find (entry.id);
            // ASSERT stops the test here because range would be end() and dereferencing it below
            // would be invalid.
            ASSERT_NE (range, parameterRanges().end()) << preset.name << " names unknown parameter " << entry.id;
            // Reported separately so that NaN or infinity gets its own message, apart from the
            // range check.
            EXPECT_TRUE (std::isfinite (entry.value)) << preset.name << " " << entry.id;
            EXPECT_TRUE (isLegal (range->second, entry.value)) << preset.name << " " << entry.id << " = " << entry.value;
        }
    }
}
} // namespace tarvo::test
