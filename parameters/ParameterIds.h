/*
 * Names every parameter id once, as an inline constexpr char array, so each id is a single object
 * with one address in every translation unit. That address is the template argument of
 * parameterIndex<paramIds::mix> in parameters/ParameterTable.h. There, findParameter compares the
 * text with each row's id while compiling, so an id that has no row stops the build. The constants
 * follow the table's order, but only the table's order reaches hosts.
 */
#pragma once

// The id of every parameter, as hosts, saved states and preset files know it. Product code names a
// parameter only through these constants, so a misspelt name fails to build; the texts are part of
// the stored format and never change. Each one has its row in parameters/ParameterTable.h.
namespace tarvo::paramIds
{
// Each text equals its constant's name, except for catchTime. Hosts and stored states see only the
// text, and code sees only the name.
inline constexpr char input[] = "input";
inline constexpr char output[] = "output";
inline constexpr char attack[] = "attack";
inline constexpr char release[] = "release";
// The four ratio buttons are separate toggles, and each set of controls has its own four ids: the
// main unit, unit 2, R/S and unit 2 R/S.
inline constexpr char ratio1[] = "ratio1";
inline constexpr char ratio2[] = "ratio2";
inline constexpr char ratio3[] = "ratio3";
inline constexpr char ratio4[] = "ratio4";
inline constexpr char era[] = "era";
inline constexpr char dualUnit[] = "dualUnit";
inline constexpr char era2[] = "era2";
inline constexpr char unitBlend[] = "unitBlend";
inline constexpr char fetDrive[] = "fetDrive";
inline constexpr char xfmrDrive[] = "xfmrDrive";
inline constexpr char headroom[] = "headroom";
inline constexpr char scHpf[] = "scHpf";
inline constexpr char scHpfSlope[] = "scHpfSlope";
inline constexpr char scTilt[] = "scTilt";
inline constexpr char scExt[] = "scExt";
inline constexpr char scListen[] = "scListen";
inline constexpr char stereoMode[] = "stereoMode";
inline constexpr char link[] = "link";
inline constexpr char nukeBlend[] = "nukeBlend";
inline constexpr char mix[] = "mix";
inline constexpr char dryGain[] = "dryGain";
inline constexpr char delta[] = "delta";
inline constexpr char autoGain[] = "autoGain";
inline constexpr char colorOnly[] = "colorOnly";
inline constexpr char noise[] = "noise";
// The constant can be renamed freely, but the text is what stored values are matched by.
inline constexpr char catchTime[] = "catch";  // "catch" is a keyword in C++
inline constexpr char os[] = "os";
inline constexpr char osRender[] = "osRender";
inline constexpr char tracking[] = "tracking";
inline constexpr char scale[] = "scale";
inline constexpr char unitLink[] = "unitLink";
// Unit 2's own controls; their rows come right after unitLink in the table.
inline constexpr char input2[] = "input2";
inline constexpr char output2[] = "output2";
inline constexpr char attack2[] = "attack2";
inline constexpr char release2[] = "release2";
inline constexpr char unit2Ratio1[] = "unit2Ratio1";
inline constexpr char unit2Ratio2[] = "unit2Ratio2";
inline constexpr char unit2Ratio3[] = "unit2Ratio3";
inline constexpr char unit2Ratio4[] = "unit2Ratio4";
inline constexpr char unit2On[] = "unit2On";
inline constexpr char headroomAuto[] = "headroomAuto";
inline constexpr char tolerance[] = "tolerance";
inline constexpr char unitSerial[] = "unitSerial";
inline constexpr char punch[] = "punch";
inline constexpr char scHpf2[] = "scHpf2";
// The R/S set: the right or side channel's copies of the main unit's level, time, ratio and mix
// controls.
inline constexpr char sideInput[] = "sideInput";
inline constexpr char sideOutput[] = "sideOutput";
inline constexpr char sideAttack[] = "sideAttack";
inline constexpr char sideRelease[] = "sideRelease";
inline constexpr char sideRatio1[] = "sideRatio1";
inline constexpr char sideRatio2[] = "sideRatio2";
inline constexpr char sideRatio3[] = "sideRatio3";
inline constexpr char sideRatio4[] = "sideRatio4";
inline constexpr char sideMix[] = "sideMix";
inline constexpr char stereoEdit[] = "stereoEdit";
inline constexpr char stereoSplit[] = "stereoSplit";
// Unit 2's R/S copies, which are the last rows of the table.
inline constexpr char side2Input[] = "side2Input";
inline constexpr char side2Output[] = "side2Output";
inline constexpr char side2Attack[] = "side2Attack";
inline constexpr char side2Release[] = "side2Release";
inline constexpr char side2Ratio1[] = "side2Ratio1";
inline constexpr char side2Ratio2[] = "side2Ratio2";
inline constexpr char side2Ratio3[] = "side2Ratio3";
inline constexpr char side2Ratio4[] = "side2Ratio4";
} // namespace tarvo::paramIds
