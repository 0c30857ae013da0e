/*
 * Fixes, as data, what a host should find on a fresh instance: 68 rows whose order is the host's
 * parameter order, each giving a parameter's id, display name, unit label, default value, the text
 * shown for that default and whether the host may automate it. The row type holds only literal
 * pointers, a float and a flag, so the whole table is a compile-time constant that can be read
 * without a processor.
 */
#pragma once

#include <array>

namespace tarvo::test
{
// The published parameters in host order, as a host sees them on a fresh instance. Defaults are
// plain values (choice index, 0/1 for switches).
struct ParameterRow
{
    // The parameter ID; no two rows share one, so each row stands for exactly one parameter.
    const char* id;
    // The host-visible name, kept apart from the label that carries the unit, e.g. "Attack R/S"
    // with label "us".
    const char* name;
    // Unit label; empty for switches and choices such as "Era", "Ratio 1" or "Oversampling".
    const char* label;
    // For a choice this is the index, so era's 1.0 selects "Rev D/LN" and era2's 2.0 selects "Rev
    // F"; for a number it is in the label's unit, e.g. headroom at -18 dBFS.
    float defaultValue;
    // The text need not show the number: dryGain's -48 dB reads "Off", and scHpf and catch read
    // "Off" at 0.
    const char* defaultText;
    // False for one row only, scale; every other row is automatable.
    bool automatable;
};

// The size 68 equals the number of rows listed, so no row is left value-initialised with null
// strings.
inline constexpr std::array<ParameterRow, 68> expectedParameters { {
    { "input", "Input", "dB", 28.0f, "28.0 dB", true },
    { "output", "Output", "dB", 12.6f, "12.6 dB", true },
    { "attack", "Attack", "us", 250.0f, "2.89 (250 us)", true },
    { "release", "Release", "ms", 300.0f, "3.52 (300 ms)", true },
    { "ratio1", "Ratio 1", "", 1.0f, "On", true },
    { "ratio2", "Ratio 2", "", 0.0f, "Off", true },
    { "ratio3", "Ratio 3", "", 0.0f, "Off", true },
    { "ratio4", "Ratio 4", "", 0.0f, "Off", true },
    { "era", "Era", "", 1.0f, "Rev D/LN", true },
    { "dualUnit", "Dual Unit", "", 0.0f, "Off", true },
    { "era2", "Era 2", "", 2.0f, "Rev F", true },
    { "unitBlend", "Unit Blend", "%", 50.0f, "50 %", true },
    { "fetDrive", "FET Drive", "%", 30.0f, "30 %", true },
    { "xfmrDrive", "Transformer", "%", 30.0f, "30 %", true },
    { "headroom", "Headroom", "dBFS", -18.0f, "-18.0 dBFS", true },
    { "scHpf", "SC HPF", "Hz", 0.0f, "Off", true },
    { "scHpfSlope", "SC HPF Slope", "", 1.0f, "12 dB/oct", true },
    { "scTilt", "SC Tilt", "dB", 0.0f, "0.0 dB", true },
    { "scExt", "Ext SC", "", 0.0f, "Off", true },
    { "scListen", "SC Listen", "", 0.0f, "Off", true },
    { "stereoMode", "Stereo", "", 0.0f, "Link", true },
    { "link", "Link %", "%", 100.0f, "100 %", true },
    { "nukeBlend", "Nuke", "%", 0.0f, "0 %", true },
    { "mix", "Mix", "%", 100.0f, "100 %", true },
    { "dryGain", "Dry", "dB", -48.0f, "Off", true },
    { "delta", "Delta", "", 0.0f, "Off", true },
    { "autoGain", "Auto Gain", "", 0.0f, "Off", true },
    { "colorOnly", "Color", "", 0.0f, "Off", true },
    { "noise", "Noise", "", 0.0f, "Off", true },
    { "catch", "Catch", "ms", 0.0f, "Off", true },
    { "os", "Oversampling", "", 1.0f, "2x", true },
    { "osRender", "Render OS", "", 0.0f, "Same", true },
    { "tracking", "Tracking", "", 0.0f, "Off", true },
    { "scale", "Scale", "", 0.0f, "Classic", false },
    { "unitLink", "Unit Link", "", 1.0f, "On", true },
    { "input2", "Input 2", "dB", 28.0f, "28.0 dB", true },
    { "output2", "Output 2", "dB", 0.0f, "0.0 dB", true },
    { "attack2", "Attack 2", "us", 250.0f, "2.89 (250 us)", true },
    { "release2", "Release 2", "ms", 300.0f, "3.52 (300 ms)", true },
    { "unit2Ratio1", "Unit 2 Ratio 1", "", 1.0f, "On", true },
    { "unit2Ratio2", "Unit 2 Ratio 2", "", 0.0f, "Off", true },
    { "unit2Ratio3", "Unit 2 Ratio 3", "", 0.0f, "Off", true },
    { "unit2Ratio4", "Unit 2 Ratio 4", "", 0.0f, "Off", true },
    { "unit2On", "Unit 2 On", "", 1.0f, "On", true },
    { "headroomAuto", "Headroom Auto", "", 1.0f, "On", true },
    { "tolerance", "Tolerance", "", 1.0f, "Light", true },
    { "unitSerial", "Unit Serial", "", 412.0f, "412", true },
    { "punch", "Punch", "%", 0.0f, "0 %", true },
    { "scHpf2", "SC HPF 2", "Hz", 0.0f, "Off", true },
    { "sideInput", "Input R/S", "dB", 28.0f, "28.0 dB", true },
    { "sideOutput", "Output R/S", "dB", 12.6f, "12.6 dB", true },
    { "sideAttack", "Attack R/S", "us", 250.0f, "2.89 (250 us)", true },
    { "sideRelease", "Release R/S", "ms", 300.0f, "3.52 (300 ms)", true },
    { "sideRatio1", "Ratio 1 R/S", "", 1.0f, "On", true },
    { "sideRatio2", "Ratio 2 R/S", "", 0.0f, "Off", true },
    { "sideRatio3", "Ratio 3 R/S", "", 0.0f, "Off", true },
    { "sideRatio4", "Ratio 4 R/S", "", 0.0f, "Off", true },
    { "sideMix", "Mix R/S", "%", 100.0f, "100 %", true },
    { "stereoEdit", "Stereo Edit", "", 1.0f, "Both", true },
    { "stereoSplit", "Stereo Split", "", 0.0f, "Off", true },
    { "side2Input", "Input 2 R/S", "dB", 28.0f, "28.0 dB", true },
    { "side2Output", "Output 2 R/S", "dB", 0.0f, "0.0 dB", true },
    { "side2Attack", "Attack 2 R/S", "us", 250.0f, "2.89 (250 us)", true },
    { "side2Release", "Release 2 R/S", "ms", 300.0f, "3.52 (300 ms)", true },
    { "side2Ratio1", "Unit 2 Ratio 1 R/S", "", 1.0f, "On", true },
    { "side2Ratio2", "Unit 2 Ratio 2 R/S", "", 0.0f, "Off", true },
    { "side2Ratio3", "Unit 2 Ratio 3 R/S", "", 0.0f, "Off", true },
    { "side2Ratio4", "Unit 2 Ratio 4 R/S", "", 0.0f, "Off", true },
} };
} // namespace tarvo::test
