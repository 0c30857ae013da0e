#pragma once

#include "presets/FactoryPreset.h"

namespace tarvo
{
// Composes every factory preset record, in table order. Called once, by factoryPresets().
std::vector<FactoryPreset> buildFactoryPresetTable();
} // namespace tarvo
