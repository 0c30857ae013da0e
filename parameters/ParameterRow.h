#pragma once

#include "engine/EngineSettings.h"

#include <cstddef>

namespace tarvo
{
enum class ParameterKind
{
    real,    // a float with its own range and texts
    toggle,  // on/off
    choice,  // one of a list of texts
    integer, // a whole number (the unit serial)
};

// How a real parameter's values spread over its normalised 0..1 position.
enum class RangeShape
{
    linear,     // start..end with an optional step and skew
    slowToFast, // logarithmic, position 0 at end (slowest time) and 1 at start (fastest)
    offThenLog, // Off (0) over the bottom of the travel, then firstOn..end logarithmically
};

struct ParameterRange
{
    RangeShape shape = RangeShape::linear;
    float start = 0.0f;
    float end = 1.0f;
    float interval = 0.0f; // 0 = continuous
    float skew = 1.0f;
    float firstOn = 0.0f;  // offThenLog only: the lowest value above Off
};

constexpr ParameterRange linearRange (float start, float end, float interval, float skew = 1.0f)
{
    return { RangeShape::linear, start, end, interval, skew, 0.0f };
}

constexpr ParameterRange slowToFastRange (float fastest, float slowest)
{
    return { RangeShape::slowToFast, fastest, slowest, 0.0f, 1.0f, 0.0f };
}

constexpr ParameterRange offThenLogRange (float firstOn, float end)
{
    return { RangeShape::offThenLog, 0.0f, end, 0.0f, 1.0f, firstOn };
}

// The texts a parameter shows for its values and reads back from typed text; each also names the
// unit label hosts show beside the value.
enum class ValueText
{
    standard,    // JUCE's own: on/off for toggles, the choice texts, the number of an integer
    decibels,    // "-3.5 dB", never "-0.0 dB"
    percent,     // "30 %"
    dbfs,        // "-18.0 dBFS"
    hertzOrOff,  // "120 Hz", "Off" at 0
    dryGain,     // decibels, "Off" at -48 dB
    catchTime,   // "0.25 ms", "Off" at 0
    attackTime,  // knob position 1..7, then the time in microseconds: "4.00 (126 us)"
    releaseTime, // the same in milliseconds
    unitSerial,  // the serial number; 2020 shows as 1967
};

struct ChoiceList
{
    const char* const* texts = nullptr;
    int size = 0;
};

template <std::size_t n>
constexpr ChoiceList choiceList (const char* const (&texts)[n])
{
    return { texts, static_cast<int> (n) };
}

// Writes a parameter's plain value into the settings the engine reads each block; nullptr for
// parameters that only the processor or the editor read (the processor then fills the engine's
// value itself where it needs one).
using EngineWrite = void (*) (EngineSettings&, float plain);

// One row of the parameter table: everything about a parameter except its value.
struct ParameterRow
{
    const char* id = nullptr;
    const char* name = nullptr;
    ParameterKind kind = ParameterKind::real;
    ParameterRange range;       // real and integer parameters
    ValueText text = ValueText::standard;
    ChoiceList choices;         // choice parameters
    float defaultValue = 0.0f;  // plain: dB, us, ms, %, choice index, 0/1, serial
    EngineWrite toEngine = nullptr;
    bool automatable = true;    // offered to hosts for automation
    bool inPresets = true;      // false: belongs to the session or the machine, presets never store it

    constexpr ParameterRow notAutomatable() const
    {
        auto copy = *this;
        copy.automatable = false;
        return copy;
    }

    constexpr ParameterRow keptOutOfPresets() const
    {
        auto copy = *this;
        copy.inPresets = false;
        return copy;
    }
};
} // namespace tarvo
