#pragma once

#include "engine/EngineSettings.h"

namespace tarvo
{
// The settings each live strip role gets from one snapshot.
struct StripSettings
{
    UnitSettings unit1, nuke, unit2, unit1Side, nukeSide, unit2Side;
};

StripSettings stripSettingsFor (const EngineSettings& s) noexcept;
} // namespace tarvo
