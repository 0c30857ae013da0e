/*
 * Copies the topology fields of a snapshot into a TopologyKey, compares two keys, and writes a key
 * back into a snapshot. topologyKeyOf, operator== and applyTopologyKey cover the same nineteen
 * fields, so reading a key from a snapshot it was applied to gives an equal key.
 */
#include "engine/TopologyKey.h"

namespace tarvo
{
bool TopologyKey::operator== (const TopologyKey& o) const noexcept
{
    // Compared field by field rather than with memcmp, so padding between the bool and int32_t
    // members cannot make equal keys differ.
    return era == o.era && ratioMask == o.ratioMask && colorOnly == o.colorOnly
        && scHpfSlope == o.scHpfSlope && headroomAuto == o.headroomAuto && tolerance == o.tolerance
        && serial == o.serial && voicing == o.voicing && stereoMode == o.stereoMode
        && dualUnit == o.dualUnit && unit2On == o.unit2On && unitsLinked == o.unitsLinked
        && era2 == o.era2 && sidechainListen == o.sidechainListen
        && unit2RatioMask == o.unit2RatioMask && unit2ScHpfSlope == o.unit2ScHpfSlope
        && stereoSplit == o.stereoSplit && sideRatioMask == o.sideRatioMask
        && side2RatioMask == o.side2RatioMask;
}

TopologyKey topologyKeyOf (const EngineSettings& s) noexcept
{
    TopologyKey k {};
    k.era = s.main.era;
    k.ratioMask = s.main.ratioMask;
    k.colorOnly = s.main.colorOnly;
    k.scHpfSlope = s.main.scHpfSlope;
    k.headroomAuto = s.main.headroomAuto;
    k.tolerance = s.main.tolerance;
    k.serial = s.main.serial;
    k.voicing = s.main.voicing;
    k.stereoMode = s.stereoMode;
    k.dualUnit = s.dualUnit;
    k.unit2On = s.unit2On;
    k.unitsLinked = s.unitsLinked;
    k.era2 = s.era2;
    k.sidechainListen = s.sidechainListen;
    // Unit 2 contributes only its ratio mask and side-chain filter slope; the side units
    // contribute only their ratio masks.
    k.unit2RatioMask = s.unit2.ratioMask;
    k.unit2ScHpfSlope = s.unit2.scHpfSlope;
    k.stereoSplit = s.stereoSplit;
    k.sideRatioMask = s.side.ratioMask;
    k.side2RatioMask = s.side2.ratioMask;
    return k;
}

void applyTopologyKey (EngineSettings& s, const TopologyKey& k) noexcept
{
    // Only these fields are written, so a key can be forced onto a snapshot while its levels and
    // times keep their new values.
    s.main.era = k.era;
    s.main.ratioMask = k.ratioMask;
    s.main.colorOnly = k.colorOnly;
    s.main.scHpfSlope = k.scHpfSlope;
    s.main.headroomAuto = k.headroomAuto;
    s.main.tolerance = k.tolerance;
    s.main.serial = k.serial;
    s.main.voicing = k.voicing;
    s.stereoMode = k.stereoMode;
    s.dualUnit = k.dualUnit;
    s.unit2On = k.unit2On;
    s.unitsLinked = k.unitsLinked;
    s.era2 = k.era2;
    s.sidechainListen = k.sidechainListen;
    s.unit2.ratioMask = k.unit2RatioMask;
    s.unit2.scHpfSlope = k.unit2ScHpfSlope;
    s.stereoSplit = k.stereoSplit;
    s.side.ratioMask = k.sideRatioMask;
    s.side2.ratioMask = k.side2RatioMask;
}
} // namespace tarvo
