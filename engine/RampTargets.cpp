/*
 * Turns one settings snapshot into the linear gains and 0..1 blends that the engine's ramps head
 * for, and into the hiss amplitude. Each dB value goes through dbToGain. The era table supplies
 * the input offset (column 0) and the noise floor (column 11), with the era clamped first.
 */
#include "engine/RampTargets.h"

#include "engine/DecibelGain.h"
#include "engine/EraTable.h"

#include <algorithm>

namespace tarvo
{
namespace
{
constexpr float kDryOffDb = -48.0f;        // the dry knob's "off" end
constexpr float kDryMaxDb = 6.0f;
constexpr float kSlotTrimLimitDb = 12.0f;
constexpr float kNominalInputDb = 24.0f;   // input drive at which the era offset alone applies
constexpr int kInputOffsetColumn = 0;
constexpr int kNoiseFloorColumn = 11;
constexpr float kHissScale = 3.76f;        // the filtered uniform source is that much below full scale

float unitInterval (float x) noexcept { return std::clamp (x, 0.0f, 1.0f); }
float eraColumn (int era, int column) noexcept { return kEraTable[clampEra (era)][column]; }
} // namespace

RampTargets rampTargetsFor (const EngineSettings& s) noexcept
{
    const float eraOffset = eraColumn (s.main.era, kInputOffsetColumn);
    const float unit2EraOffset = eraColumn (s.era2, kInputOffsetColumn) - eraOffset;

    RampTargets t {};
    // At the nominal 24 dB drive only the era offset remains: inputDb 30 with an era offset of -2
    // dB gives dbToGain(4).
    t.inputGain = dbToGain (s.inputDb - kNominalInputDb + eraOffset);
    t.outputGain = dbToGain (s.outputDb);
    t.mix = unitInterval (s.mix);
    // At or below -48 dB the dry path is exactly 0; above that it is capped at +6 dB.
    t.dryGain = s.dryGainDb <= kDryOffDb ? 0.0f : dbToGain (std::min (s.dryGainDb, kDryMaxDb));
    t.delta = s.delta ? 1.0f : 0.0f;
    t.nukeBlend = unitInterval (s.nukeBlend);
    t.sideInputGain = dbToGain (s.sideInputDb - s.inputDb);
    t.sideOutputGain = dbToGain (s.sideOutputDb);
    t.sideMix = unitInterval (s.sideMix);
    t.sideUnit2InputGain = dbToGain (unit2EraOffset + (s.unitsLinked ? 0.0f : s.side2InputDb - s.sideInputDb));
    t.sideUnit2OutputGain = dbToGain (s.side2OutputDb);
    t.unitBlend = unitInterval (s.unitBlend);
    // With linked units only the era difference applies to unit 2; otherwise unit 2's own input
    // knob is added, relative to unit 1's.
    t.unit2InputGain = dbToGain (unit2EraOffset + (s.unitsLinked ? 0.0f : s.input2Db - s.inputDb));
    t.unit2OutputGain = dbToGain (s.unitsLinked ? s.outputDb : s.output2Db);
    t.slotTrimGain = dbToGain (std::clamp (s.slotTrimDb, -kSlotTrimLimitDb, kSlotTrimLimitDb));
    return t;
}

float hissLevelFor (const EngineSettings& s) noexcept
{
    return s.noise ? dbToGain (eraColumn (s.main.era, kNoiseFloorColumn)) * kHissScale : 0.0f;
}
} // namespace tarvo
