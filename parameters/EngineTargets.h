#pragma once

#include "engine/EngineSettings.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

// Where the engine reads a parameter: functions that write one plain parameter value into the
// EngineSettings field behind it, converted to that field's type. Used as the engine column of the
// parameter table; audio thread, no allocation.
namespace tarvo::engineTargets
{
// Choice and integer parameters take the nearest integer (halves to the even neighbour), toggles
// are on above one half, and everything else is taken as it is.
template <typename Field>
Field converted (float plain)
{
    if constexpr (std::is_same_v<Field, bool>)
        return plain > 0.5f;
    else if constexpr (std::is_integral_v<Field>)
        return static_cast<Field> (std::nearbyint (plain));
    else
        return plain;
}

constexpr float percentToFraction (float percent) { return percent * 0.01f; }

// The unit settings a parameter sets. Unit 1 plays both channels unless the stereo channels are
// split, when "side" takes the second one; the same for unit 2 and "side2". A parameter with no
// second-channel twin sets both records.
enum class Unit
{
    main,
    side,
    mainAndSide,
    unit2,
    side2,
    unit2AndSide2,
};

template <Unit unit, typename Write>
void forUnit (EngineSettings& s, Write&& write)
{
    if constexpr (unit == Unit::main || unit == Unit::mainAndSide)
        write (s.main);
    if constexpr (unit == Unit::side || unit == Unit::mainAndSide)
        write (s.side);
    if constexpr (unit == Unit::unit2 || unit == Unit::unit2AndSide2)
        write (s.unit2);
    if constexpr (unit == Unit::side2 || unit == Unit::unit2AndSide2)
        write (s.side2);
}

template <auto field>
void value (EngineSettings& s, float plain)
{
    using Field = std::remove_reference_t<decltype (s.*field)>;
    s.*field = converted<Field> (plain);
}

// A 0..100 % parameter read as 0..1.
template <float EngineSettings::*field>
void fraction (EngineSettings& s, float plain)
{
    s.*field = percentToFraction (plain);
}

template <Unit unit, auto field>
void unitValue (EngineSettings& s, float plain)
{
    forUnit<unit> (s, [plain] (UnitSettings& u)
    {
        using Field = std::remove_reference_t<decltype (u.*field)>;
        u.*field = converted<Field> (plain);
    });
}

template <Unit unit, float UnitSettings::*field>
void unitFraction (EngineSettings& s, float plain)
{
    forUnit<unit> (s, [plain] (UnitSettings& u) { u.*field = percentToFraction (plain); });
}

// Ratio button `button` (0..3) is bit `button` of the unit's ratio mask.
template <Unit unit, int button>
void ratioButton (EngineSettings& s, float plain)
{
    forUnit<unit> (s, [plain] (UnitSettings& u)
    {
        constexpr int32_t bit = 1 << button;
        u.ratioMask = converted<bool> (plain) ? (u.ratioMask | bit) : (u.ratioMask & ~bit);
    });
}
} // namespace tarvo::engineTargets
