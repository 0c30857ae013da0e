#pragma once

// The serial numbers with a meaning of their own. Every serial is one reproducible unit; these
// four are the characterised units the unit menu names.
namespace tarvo::unitSerials
{
inline constexpr int matchedPair = 1;    // the "golden" unit: no deviation
inline constexpr int lightDrift = 412;   // the default unit of a new instance
inline constexpr int warmLeftSide = 733; // the documented reference unit
inline constexpr int vintageWorn = 1967;

inline constexpr int characterised[] = { matchedPair, lightDrift, warmLeftSide, vintageWorn };

// Unit 2020 was never built: its serial is shown, stored and modelled as the 1967 unit.
inline constexpr int retired = 2020;

constexpr int shown (int serial) noexcept { return serial == retired ? vintageWorn : serial; }
} // namespace tarvo::unitSerials
