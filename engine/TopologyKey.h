#pragma once

#include "engine/EngineSettings.h"

#include <cstdint>

namespace tarvo
{
// The settings that change which strips run or how they are wired or voiced. A change of any of
// them is not ramped but cross-faded: the outgoing strips keep running for 20 ms beside the new
// ones. Everything else (times, drives, levels, gains) glides on its own.
struct TopologyKey
{
    int32_t era, ratioMask;
    bool colorOnly;
    int32_t scHpfSlope;
    bool headroomAuto;
    int32_t tolerance, serial, voicing;
    int32_t stereoMode, dualUnit;
    bool unit2On, unitsLinked;
    int32_t era2;
    bool sidechainListen;
    int32_t unit2RatioMask, unit2ScHpfSlope;
    bool stereoSplit;
    int32_t sideRatioMask, side2RatioMask;

    bool operator== (const TopologyKey& other) const noexcept;
    bool operator!= (const TopologyKey& other) const noexcept { return ! (*this == other); }
};

TopologyKey topologyKeyOf (const EngineSettings& s) noexcept;

// Writes the key's fields into s and leaves every other field alone.
void applyTopologyKey (EngineSettings& s, const TopologyKey& key) noexcept;
} // namespace tarvo
