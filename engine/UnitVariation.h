#pragma once

#include "engine/UnitSerials.h"

#include <array>

namespace tarvo
{
// The six component deviations (each within +-1 x amplitude) of one channel of an emulated unit:
// 0 input coupling, 1 transformer split, 2 output coupling, 3 FET-stage gain, 4 output bias,
// 5 output level. Every serial number is one reproducible unit.
using UnitVariation = std::array<float, 6>;

UnitVariation drawUnitVariation (int tolerance, int serial, int channel) noexcept;
} // namespace tarvo
