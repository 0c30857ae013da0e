/*
 * Builds the engine's settings for one block from the processor's raw parameter values. Each value
 * is loaded once; a non-finite one falls back to that parameter's default. Small helpers then turn
 * plain values into engine units (rounded integers, on/off flags, percent as a fraction) and fill
 * unit 1, unit 2 and the side units. Processor state beyond the parameters decides the rest: the
 * unit serial, the voicing, whether unit 2 follows unit 1, and the level-match trim.
 */
#include "processor/TarvoProcessor.h"

#include <cmath>

namespace
{
// Choice and integer parameters: nearest integer, halves to the even neighbour.
int32_t nearest (float plain) { return static_cast<int32_t> (std::nearbyint (plain)); }
// Only values above 0.5 count as on, so a value of exactly 0.5 is off.
bool flag (float plain) { return plain > 0.5f; }
float percent (float plain) { return plain * 0.01f; }

// Bit i set when ratio button i + 1 is pressed.
int32_t ratioMask (float ratio1, float ratio2, float ratio3, float ratio4)
{
    // Example: ratio buttons 1 and 3 pressed gives 1 | 4 = 5.
    return (flag (ratio1) ? 1 : 0) | (flag (ratio2) ? 2 : 0) | (flag (ratio3) ? 4 : 0) | (flag (ratio4) ? 8 : 0);
}

// Voicing and serial come from the caller rather than from p; the serial is passed through
// unitSerials::shown before it is stored.
tarvo::UnitSettings unitOne (const tarvo::ParameterValues& p, int32_t voicing, int32_t serial)
{
    tarvo::UnitSettings u;
    u.attackUs = p.attack;
    u.releaseMs = p.release;
    u.ratioMask = ratioMask (p.ratio1, p.ratio2, p.ratio3, p.ratio4);
    u.era = nearest (p.era);
    u.voicing = voicing;
    u.headroomDbfs = p.headroom;
    u.headroomAuto = flag (p.headroomAuto);
    u.tolerance = nearest (p.tolerance);
    u.serial = tarvo::unitSerials::shown (serial);
    u.punch = percent (p.punch);
    u.fetDrive = percent (p.fetDrive);
    u.xfmrDrive = percent (p.xfmrDrive);
    u.colorOnly = flag (p.colorOnly);
    u.scHpfHz = p.scHpf;
    u.scHpfSlope = nearest (p.scHpfSlope);
    u.scTiltDb = p.scTilt;
    u.link = percent (p.link);
    return u; // dualMono stays false: the engine derives it from the stereo mode
}
} // namespace

tarvo::EngineSettings TarvoProcessor::makeEngineSettings() const
{
    // One relaxed load per parameter; a concurrent host change may land in the next block instead.
    tarvo::ParameterValues p;
    tarvo::forEachParameter (
        [] (const char*, float& plain, auto handle, auto fallback)
        {
            const auto value = handle->load (std::memory_order_relaxed);
            plain = std::isfinite (value) ? value : fallback;
        },
        p, rawParameters, parameterDefaults);

    tarvo::EngineSettings s;
    s.inputDb = p.input;
    s.outputDb = p.output;

    // The serial parameter counts only once a unit has been chosen; until then the instance's own
    // serial is used. For example, a unitSerial of 3.6 gives 4.
    const auto serial = unitChosen.load() ? nearest (p.unitSerial) : instanceSerial.load();
    s.main = unitOne (p, voicing.load(), serial);

    s.oversampling = nearest (p.os);
    s.renderOversampling = nearest (p.osRender);
    s.tracking = flag (p.tracking);
    s.noise = flag (p.noise);
    s.stereoMode = nearest (p.stereoMode);
    s.externalSidechain = flag (p.scExt);
    s.sidechainListen = flag (p.scListen);
    s.nukeBlend = percent (p.nukeBlend);
    s.mix = percent (p.mix);
    s.autoGain = flag (p.autoGain);
    s.dualUnit = nearest (p.dualUnit);
    s.era2 = nearest (p.era2);
    s.unitBlend = percent (p.unitBlend);
    s.catchMs = p.catchTime;
    s.dryGainDb = p.dryGain;
    s.delta = flag (p.delta);

    // Until unit 2 has been given its own values it follows unit 1, whatever Unit Link says.
    s.unitsLinked = flag (p.unitLink) || ! unit2Seeded.load();

    s.unit2On = flag (p.unit2On);
    s.input2Db = p.input2;
    s.output2Db = p.output2;
    s.unit2.attackUs = p.attack2;
    s.unit2.scHpfHz = p.scHpf2;
    s.unit2.releaseMs = p.release2;
    s.unit2.ratioMask = ratioMask (p.unit2Ratio1, p.unit2Ratio2, p.unit2Ratio3, p.unit2Ratio4);

    // With level match off, slotTrimDb keeps its default. The slot index is clamped to 0..numSlots
    // - 1 so that trimDb is never read out of range.
    if (levelMatchAB.load())
        s.slotTrimDb = trimDb[juce::jlimit (0, numSlots - 1, activeSlot.load (std::memory_order_relaxed))].load();

    // Stereo split needs a stereo mode other than 0, whatever the split switch says.
    s.stereoSplit = s.stereoMode != 0 && flag (p.stereoSplit);

    // The side unit starts as a copy of unit 1 (era, voicing, serial, drives, sidechain filter and
    // so on). Only attack, release and ratios are set apart.
    s.side = s.main;
    s.side.attackUs = p.sideAttack;
    s.side.releaseMs = p.sideRelease;
    s.side.ratioMask = ratioMask (p.sideRatio1, p.sideRatio2, p.sideRatio3, p.sideRatio4);
    s.sideInputDb = p.sideInput;
    s.sideOutputDb = p.sideOutput;
    s.sideMix = percent (p.sideMix);

    // The side copy of unit 2 takes only what unit 2 holds at this point. Here that is attack,
    // sidechain high-pass, release and ratios, each then overridden for the side except the
    // high-pass.
    s.side2 = s.unit2;
    s.side2.attackUs = p.side2Attack;
    s.side2.releaseMs = p.side2Release;
    s.side2.ratioMask = ratioMask (p.side2Ratio1, p.side2Ratio2, p.side2Ratio3, p.side2Ratio4);
    s.side2InputDb = p.side2Input;
    s.side2OutputDb = p.side2Output;
    return s;
}
