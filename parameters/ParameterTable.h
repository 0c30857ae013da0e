/*
 * Builds every parameter as one constexpr array of ParameterRow. Small helpers fix the kind,
 * range, value texts and default for each family of parameters. Each row is paired with the
 * engineTargets writer that copies its plain value into EngineSettings or into a unit's
 * UnitSettings, or with nullptr when no engine setting takes it. Below the table, everything works
 * on it while compiling: findParameter scans it by id, a static_assert rejects duplicate ids, and
 * parameterIndex turns a paramIds constant into a row index, failing to build when the id has no
 * row.
 */
#pragma once

#include "engine/EraTable.h"
#include "engine/UnitSerials.h"
#include "parameters/EngineTargets.h"
#include "parameters/ParameterIds.h"
#include "parameters/ParameterRow.h"

#include <cstddef>
#include <iterator>
#include <string_view>

// Every parameter of the plug-in, declared once, in the order hosts list them. The parameter layout
// (processor/ParameterLayout.cpp), the audio thread's handles (processor/ParameterHandles.h), the
// engine's settings (processor/MakeEngineSettings.cpp) and the preset exclusions are all made from it.
// The order, ids, names, ranges and texts are published to hosts and stored in sessions: append new
// parameters at the end and never change an existing row's id or range.
namespace tarvo
{
namespace parameterRows
{
namespace to = engineTargets;
using to::Unit;

// A text's position is the choice's stored value. choice() builds the range 0 to count-1 from the
// array's length, so reordering or inserting texts changes what saved indices mean.
inline constexpr const char* dualUnitTexts[] { "Off", "Serial", "Parallel" };
inline constexpr const char* slopeTexts[] { "6 dB/oct", "12 dB/oct", "24 dB/oct" };
inline constexpr const char* stereoModeTexts[] { "Link", "Dual Mono", "M-S" };
inline constexpr const char* oversamplingTexts[] { "1x", "2x", "4x" };
inline constexpr const char* renderOversamplingTexts[] { "Same", "2x", "4x", "8x" };
inline constexpr const char* scaleTexts[] { "Classic", "Modern" };
inline constexpr const char* toleranceTexts[] { "Off", "Light", "Vintage" };
inline constexpr const char* stereoEditTexts[] { "L / Mid", "Both", "R / Side" };

// The fields not passed keep ParameterRow's defaults: no choices, automatable, and stored in
// presets. notAutomatable() and keptOutOfPresets() return a changed copy.
constexpr ParameterRow real (const char* id, const char* name, ParameterRange range, ValueText text,
                              float defaultValue, EngineWrite toEngine)
{
    return { id, name, ParameterKind::real, range, text, {}, defaultValue, toEngine };
}

// Toggles share a 0..1 range stepped by 1, so the plain value is 0 or 1; defaultOn true stores 1.
constexpr ParameterRow toggle (const char* id, const char* name, bool defaultOn, EngineWrite toEngine)
{
    return { id, name, ParameterKind::toggle, linearRange (0.0f, 1.0f, 1.0f), ValueText::standard, {},
             defaultOn ? 1.0f : 0.0f, toEngine };
}

// The range ends at the last index. For example, the three dualUnitTexts give 0..2 in steps of 1,
// and defaultIndex 0 is "Off".
constexpr ParameterRow choice (const char* id, const char* name, ChoiceList texts, int defaultIndex, EngineWrite toEngine)
{
    return { id, name, ParameterKind::choice, linearRange (0.0f, static_cast<float> (texts.size - 1), 1.0f),
             ValueText::standard, texts, static_cast<float> (defaultIndex), toEngine };
}

// Families that share a range and texts.
constexpr ParameterRow inputLevel (const char* id, const char* name, EngineWrite toEngine)
{
    // Input gain in dB, from 0 to 48 in 0.01 dB steps, with a default of 28 dB. The main unit,
    // unit 2 and both R/S sets each use it.
    return real (id, name, linearRange (0.0f, 48.0f, 0.01f), ValueText::decibels, 28.0f, toEngine);
}

constexpr ParameterRow outputLevel (const char* id, const char* name, float defaultDb, EngineWrite toEngine)
{
    // Output gain from -24 to 24 dB. Callers pass the default: 12.6 dB for the main and R/S units,
    // and 0 dB for unit 2 and unit 2 R/S.
    return real (id, name, linearRange (-24.0f, 24.0f, 0.01f), ValueText::decibels, defaultDb, toEngine);
}

constexpr ParameterRow attackTime (const char* id, const char* name, EngineWrite toEngine)
{
    // Attack in microseconds, from 20 (fastest) to 800 (slowest), default 250. slowToFastRange
    // puts 800 at position 0 and 20 at position 1, so the time shortens as the knob turns up.
    return real (id, name, slowToFastRange (20.0f, 800.0f), ValueText::attackTime, 250.0f, toEngine);
}

constexpr ParameterRow releaseTime (const char* id, const char* name, EngineWrite toEngine)
{
    // Release in milliseconds, from 50 (fastest) to 1100 (slowest), default 300, with the same
    // reversed logarithmic travel as attack.
    return real (id, name, slowToFastRange (50.0f, 1100.0f), ValueText::releaseTime, 300.0f, toEngine);
}

constexpr ParameterRow percent (const char* id, const char* name, float defaultPercent, EngineWrite toEngine)
{
    // The stored plain value is the percent itself, 0 to 100 in 0.1 steps; the caller's writer
    // decides what the engine receives.
    return real (id, name, linearRange (0.0f, 100.0f, 0.1f), ValueText::percent, defaultPercent, toEngine);
}

constexpr ParameterRow sideChainHighPass (const char* id, const char* name, EngineWrite toEngine)
{
    // Side-chain high-pass: 0 (Off) over the bottom of the travel, then 20..500 Hz
    // logarithmically. Every row made here defaults to Off.
    return real (id, name, offThenLogRange (20.0f, 500.0f), ValueText::hertzOrOff, 0.0f, toEngine);
}

namespace ids = paramIds;

// A row's position in this array is its index for findParameter and parameterIndex, and the
// array's length sets numParameters.
inline constexpr ParameterRow table[] {
    // After the main controls come three blocks: unit 2 from input2, R/S from sideInput, and unit
    // 2 R/S from side2Input. Their writers target Unit::unit2, Unit::side and Unit::side2, where
    // the main rows use Unit::main or Unit::mainAndSide.
    inputLevel (ids::input, "Input", to::value<&EngineSettings::inputDb>),
    outputLevel (ids::output, "Output", 12.6f, to::value<&EngineSettings::outputDb>),
    attackTime (ids::attack, "Attack", to::unitValue<Unit::main, &UnitSettings::attackUs>),
    releaseTime (ids::release, "Release", to::unitValue<Unit::main, &UnitSettings::releaseMs>),
    toggle (ids::ratio1, "Ratio 1", true, to::ratioButton<Unit::main, 0>),
    toggle (ids::ratio2, "Ratio 2", false, to::ratioButton<Unit::main, 1>),
    toggle (ids::ratio3, "Ratio 3", false, to::ratioButton<Unit::main, 2>),
    toggle (ids::ratio4, "Ratio 4", false, to::ratioButton<Unit::main, 3>),
    choice (ids::era, "Era", choiceList (kEraNames), 1, to::unitValue<Unit::mainAndSide, &UnitSettings::era>),
    choice (ids::dualUnit, "Dual Unit", choiceList (dualUnitTexts), 0, to::value<&EngineSettings::dualUnit>),
    choice (ids::era2, "Era 2", choiceList (kEraNames), 2, to::value<&EngineSettings::era2>),
    percent (ids::unitBlend, "Unit Blend", 50.0f, to::fraction<&EngineSettings::unitBlend>),
    percent (ids::fetDrive, "FET Drive", 30.0f, to::unitFraction<Unit::mainAndSide, &UnitSettings::fetDrive>),
    percent (ids::xfmrDrive, "Transformer", 30.0f, to::unitFraction<Unit::mainAndSide, &UnitSettings::xfmrDrive>),
    real (ids::headroom, "Headroom", linearRange (-24.0f, 0.0f, 0.1f), ValueText::dbfs, -18.0f,
          to::unitValue<Unit::mainAndSide, &UnitSettings::headroomDbfs>),
    sideChainHighPass (ids::scHpf, "SC HPF", to::unitValue<Unit::mainAndSide, &UnitSettings::scHpfHz>),
    choice (ids::scHpfSlope, "SC HPF Slope", choiceList (slopeTexts), 1,
            to::unitValue<Unit::mainAndSide, &UnitSettings::scHpfSlope>),
    real (ids::scTilt, "SC Tilt", linearRange (-6.0f, 6.0f, 0.01f), ValueText::decibels, 0.0f,
          to::unitValue<Unit::mainAndSide, &UnitSettings::scTiltDb>),
    toggle (ids::scExt, "Ext SC", false, to::value<&EngineSettings::externalSidechain>).keptOutOfPresets(),
    toggle (ids::scListen, "SC Listen", false, to::value<&EngineSettings::sidechainListen>).keptOutOfPresets(),
    choice (ids::stereoMode, "Stereo", choiceList (stereoModeTexts), 0, to::value<&EngineSettings::stereoMode>),
    percent (ids::link, "Link %", 100.0f, to::unitFraction<Unit::mainAndSide, &UnitSettings::link>),
    percent (ids::nukeBlend, "Nuke", 0.0f, to::fraction<&EngineSettings::nukeBlend>),
    percent (ids::mix, "Mix", 100.0f, to::fraction<&EngineSettings::mix>),
    real (ids::dryGain, "Dry", linearRange (-48.0f, 6.0f, 0.01f, 2.0f), ValueText::dryGain, -48.0f,
          to::value<&EngineSettings::dryGainDb>),
    toggle (ids::delta, "Delta", false, to::value<&EngineSettings::delta>).keptOutOfPresets(),
    toggle (ids::autoGain, "Auto Gain", false, to::value<&EngineSettings::autoGain>),
    toggle (ids::colorOnly, "Color", false, to::unitValue<Unit::mainAndSide, &UnitSettings::colorOnly>),
    toggle (ids::noise, "Noise", false, to::value<&EngineSettings::noise>),
    real (ids::catchTime, "Catch", offThenLogRange (0.1f, 2.0f), ValueText::catchTime, 0.0f,
          to::value<&EngineSettings::catchMs>),
    choice (ids::os, "Oversampling", choiceList (oversamplingTexts), 1, to::value<&EngineSettings::oversampling>)
        .keptOutOfPresets(),
    choice (ids::osRender, "Render OS", choiceList (renderOversamplingTexts), 0,
            to::value<&EngineSettings::renderOversampling>)
        .keptOutOfPresets(),
    toggle (ids::tracking, "Tracking", false, to::value<&EngineSettings::tracking>).keptOutOfPresets(),
    // The meters' scale: the editor's alone, and the one parameter hosts are not offered to automate.
    choice (ids::scale, "Scale", choiceList (scaleTexts), 0, nullptr).notAutomatable().keptOutOfPresets(),
    // The processor keeps the units linked until unit 2 has values of its own.
    toggle (ids::unitLink, "Unit Link", true, to::value<&EngineSettings::unitsLinked>),

    inputLevel (ids::input2, "Input 2", to::value<&EngineSettings::input2Db>),
    outputLevel (ids::output2, "Output 2", 0.0f, to::value<&EngineSettings::output2Db>),
    attackTime (ids::attack2, "Attack 2", to::unitValue<Unit::unit2, &UnitSettings::attackUs>),
    releaseTime (ids::release2, "Release 2", to::unitValue<Unit::unit2, &UnitSettings::releaseMs>),
    toggle (ids::unit2Ratio1, "Unit 2 Ratio 1", true, to::ratioButton<Unit::unit2, 0>),
    toggle (ids::unit2Ratio2, "Unit 2 Ratio 2", false, to::ratioButton<Unit::unit2, 1>),
    toggle (ids::unit2Ratio3, "Unit 2 Ratio 3", false, to::ratioButton<Unit::unit2, 2>),
    toggle (ids::unit2Ratio4, "Unit 2 Ratio 4", false, to::ratioButton<Unit::unit2, 3>),
    toggle (ids::unit2On, "Unit 2 On", true, to::value<&EngineSettings::unit2On>),
    toggle (ids::headroomAuto, "Headroom Auto", true, to::unitValue<Unit::mainAndSide, &UnitSettings::headroomAuto>),
    choice (ids::tolerance, "Tolerance", choiceList (toleranceTexts), 1,
            to::unitValue<Unit::mainAndSide, &UnitSettings::tolerance>)
        .keptOutOfPresets(),
    // The processor gives the engine this serial only once the user has chosen a unit.
    ParameterRow { ids::unitSerial, "Unit Serial", ParameterKind::integer, linearRange (1.0f, 9999.0f, 1.0f),
                    ValueText::unitSerial, {}, float (unitSerials::lightDrift), nullptr }
        .keptOutOfPresets(),
    percent (ids::punch, "Punch", 0.0f, to::unitFraction<Unit::mainAndSide, &UnitSettings::punch>),
    sideChainHighPass (ids::scHpf2, "SC HPF 2", to::unitValue<Unit::unit2AndSide2, &UnitSettings::scHpfHz>),

    inputLevel (ids::sideInput, "Input R/S", to::value<&EngineSettings::sideInputDb>),
    outputLevel (ids::sideOutput, "Output R/S", 12.6f, to::value<&EngineSettings::sideOutputDb>),
    attackTime (ids::sideAttack, "Attack R/S", to::unitValue<Unit::side, &UnitSettings::attackUs>),
    releaseTime (ids::sideRelease, "Release R/S", to::unitValue<Unit::side, &UnitSettings::releaseMs>),
    toggle (ids::sideRatio1, "Ratio 1 R/S", true, to::ratioButton<Unit::side, 0>),
    toggle (ids::sideRatio2, "Ratio 2 R/S", false, to::ratioButton<Unit::side, 1>),
    toggle (ids::sideRatio3, "Ratio 3 R/S", false, to::ratioButton<Unit::side, 2>),
    toggle (ids::sideRatio4, "Ratio 4 R/S", false, to::ratioButton<Unit::side, 3>),
    percent (ids::sideMix, "Mix R/S", 100.0f, to::fraction<&EngineSettings::sideMix>),
    // The side the editor shows; the engine never reads it.
    choice (ids::stereoEdit, "Stereo Edit", choiceList (stereoEditTexts), 1, nullptr).keptOutOfPresets(),
    // The processor splits the channels only under a stereo mode other than Link.
    toggle (ids::stereoSplit, "Stereo Split", false, to::value<&EngineSettings::stereoSplit>),

    inputLevel (ids::side2Input, "Input 2 R/S", to::value<&EngineSettings::side2InputDb>),
    outputLevel (ids::side2Output, "Output 2 R/S", 0.0f, to::value<&EngineSettings::side2OutputDb>),
    attackTime (ids::side2Attack, "Attack 2 R/S", to::unitValue<Unit::side2, &UnitSettings::attackUs>),
    releaseTime (ids::side2Release, "Release 2 R/S", to::unitValue<Unit::side2, &UnitSettings::releaseMs>),
    toggle (ids::side2Ratio1, "Unit 2 Ratio 1 R/S", true, to::ratioButton<Unit::side2, 0>),
    toggle (ids::side2Ratio2, "Unit 2 Ratio 2 R/S", false, to::ratioButton<Unit::side2, 1>),
    toggle (ids::side2Ratio3, "Unit 2 Ratio 3 R/S", false, to::ratioButton<Unit::side2, 2>),
    toggle (ids::side2Ratio4, "Unit 2 Ratio 4 R/S", false, to::ratioButton<Unit::side2, 3>),
};
} // namespace parameterRows

// A reference keeps the array type, so callers index the rows directly without copying the table.
inline constexpr auto& parameterTable = parameterRows::table;
// std::size counts the rows the compiler sees, so appending a row updates it with no other edit.
inline constexpr std::size_t numParameters = std::size (parameterRows::table);

// The row of a parameter id, numParameters when the table has none.
constexpr std::size_t findParameter (std::string_view id)
{
    // Linear scan of the rows. Comparing a string_view with a const char* compares contents, not
    // pointers, so an equal text from any array matches. With duplicate ids, the first row wins.
    for (std::size_t i = 0; i < numParameters; ++i)
        if (id == parameterTable[i].id)
            return i;
    // One past the last row means "not found"; callers test the result against numParameters.
    return numParameters;
}

// True only when no id appears twice, because a row finds itself only if no earlier row has the
// same id.
constexpr bool everyIdOnce()
{
    // Example: if rows 3 and 7 shared an id, findParameter on row 7's id would return 3, not 7,
    // and the check would fail.
    for (std::size_t i = 0; i < numParameters; ++i)
        if (findParameter (parameterTable[i].id) != i)
            return false;
    return true;
}
// Evaluated while compiling, so a duplicated id stops the build.
static_assert (everyIdOnce(), "two rows of the parameter table share an id");

// The row of one of the paramIds constants, found while compiling: parameterIndex<paramIds::mix>.
template <const char* id>
struct ParameterIndex
{
    // Computed while compiling. The template argument must be an object with static storage, such
    // as a paramIds array; a string literal cannot be used.
    static constexpr std::size_t value = findParameter (id);
    // Fires when findParameter found no row and returned numParameters.
    static_assert (value < numParameters, "this id has no row in the parameter table");
};

// Shorthand for ParameterIndex<id>::value. Each use instantiates the struct, and its static_assert
// with it.
template <const char* id>
inline constexpr std::size_t parameterIndex = ParameterIndex<id>::value;
} // namespace tarvo
