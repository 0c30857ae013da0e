// What the engine derives from a snapshot: routing, the topology key, ramp targets, strip
// settings and the hiss level.

#include "engine/DecibelGain.h"
#include "engine/RampTargets.h"
#include "engine/Routing.h"
#include "engine/StripSettings.h"
#include "engine/TopologyKey.h"
#include "tests/unit/TestLevelSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace tarvo
{
namespace
{
using tarvo::testing::settingsAtTestLevels;

// Turns a linear gain back into decibels so the ramp targets below can be checked in dB. Because
// log10 of zero is minus infinity, it is only used on targets expected to be above zero; the
// exact-zero dry gain is compared directly instead.
float db (float gain) { return 20.0f * std::log10 (gain); }

// Each row gives four inputs to routingFor and the four flags it must produce. In the rows,
// midSide is set exactly when stereoMode is 2, and serial or parallel only when unit 2 is on with
// dualUnit 1 or 2. Row four shows unit 2 switched out clearing both, even though dualUnit is 2.
TEST (EngineRouting, RoutingFollowsTheSnapshot)
{
    struct Row { int stereoMode, dualUnit; bool unit2On, split; bool midSide, serial, parallel, splitStereo; };
    const Row rows[] = {
        { 0, 0, true,  false,  false, false, false, false },
        { 2, 1, true,  false,  true,  true,  false, false },
        { 1, 2, true,  true,   false, false, true,  true },
        { 2, 2, false, true,   true,  false, false, true },   // unit 2 switched out: neither
        { 0, 1, true,  true,   false, true,  false, false },  // split needs a non-Link mode
        { 2, 1, false, false,  true,  false, false, false },
    };
    for (const auto& r : rows)
    {
        EngineSettings s = settingsAtTestLevels();
        s.stereoMode = r.stereoMode;
        s.dualUnit = r.dualUnit;
        s.unit2On = r.unit2On;
        s.stereoSplit = r.split;
        // Every row sets both of these, so the last two checks show routingFor passes Unit Link
        // and side-chain listen through unchanged, whatever the stereo mode or dual-unit choice.
        s.unitsLinked = false;
        s.sidechainListen = true;
        const auto routing = routingFor (s);
        EXPECT_EQ (routing.midSide, r.midSide);
        EXPECT_EQ (routing.serial, r.serial);
        EXPECT_EQ (routing.parallel, r.parallel);
        EXPECT_EQ (routing.splitStereo, r.splitStereo);
        EXPECT_FALSE (routing.unitsLinked);
        EXPECT_TRUE (routing.sidechainListen);
    }
}

using Change = std::function<void (EngineSettings&)>;

TEST (EngineTopologyKey, KeyFieldsChangeTheTopologyOthersDoNot)
{
    // Each change here alters one field that must move the topology key. Unit 2's, the side's and
    // side 2's ratio masks belong to the key, but the side's attack does not; it appears among the
    // other changes instead.
    const std::vector<Change> keyChanges = {
        [] (EngineSettings& s) { s.main.era = 3; },
        [] (EngineSettings& s) { s.main.ratioMask = 15; },
        [] (EngineSettings& s) { s.main.colorOnly = true; },
        [] (EngineSettings& s) { s.main.scHpfSlope = 2; },
        [] (EngineSettings& s) { s.main.headroomAuto = true; },
        [] (EngineSettings& s) { s.main.tolerance = 2; },
        [] (EngineSettings& s) { s.main.serial = 733; },
        [] (EngineSettings& s) { s.main.voicing = 3; },
        [] (EngineSettings& s) { s.stereoMode = 2; },
        [] (EngineSettings& s) { s.dualUnit = 1; },
        [] (EngineSettings& s) { s.unit2On = false; },
        [] (EngineSettings& s) { s.unitsLinked = false; },
        [] (EngineSettings& s) { s.era2 = 0; },
        [] (EngineSettings& s) { s.sidechainListen = true; },
        [] (EngineSettings& s) { s.unit2.ratioMask = 4; },
        [] (EngineSettings& s) { s.unit2.scHpfSlope = 0; },
        [] (EngineSettings& s) { s.stereoSplit = true; },
        [] (EngineSettings& s) { s.side.ratioMask = 8; },
        [] (EngineSettings& s) { s.side2.ratioMask = 2; },
    };
    // Times, drives, levels, blends, oversampling, catch and delta must all leave the key alone.
    // These are the values the engine ramps or simply reads, as opposed to the fields that choose
    // the topology.
    const std::vector<Change> otherChanges = {
        [] (EngineSettings& s) { s.main.attackUs = 20.0f; },
        [] (EngineSettings& s) { s.main.releaseMs = 50.0f; },
        [] (EngineSettings& s) { s.main.fetDrive = 0.9f; },
        [] (EngineSettings& s) { s.main.xfmrDrive = 0.9f; },
        [] (EngineSettings& s) { s.main.headroomDbfs = -12.0f; },
        [] (EngineSettings& s) { s.main.scHpfHz = 120.0f; },
        [] (EngineSettings& s) { s.main.scTiltDb = 3.0f; },
        [] (EngineSettings& s) { s.main.link = 0.5f; },
        [] (EngineSettings& s) { s.main.punch = 0.5f; },
        [] (EngineSettings& s) { s.mix = 0.3f; },
        [] (EngineSettings& s) { s.inputDb = 30.0f; },
        [] (EngineSettings& s) { s.outputDb = -6.0f; },
        [] (EngineSettings& s) { s.nukeBlend = 0.5f; },
        [] (EngineSettings& s) { s.unitBlend = 0.1f; },
        [] (EngineSettings& s) { s.oversampling = 2; },
        [] (EngineSettings& s) { s.catchMs = 1.0f; },
        [] (EngineSettings& s) { s.delta = true; },
        [] (EngineSettings& s) { s.side.attackUs = 99.0f; },
    };

    const EngineSettings base = settingsAtTestLevels();
    for (size_t i = 0; i < keyChanges.size(); ++i)
    {
        EngineSettings changed = base;
        keyChanges[i] (changed);
        EXPECT_NE (topologyKeyOf (changed), topologyKeyOf (base)) << "key change " << i;

        // Holding puts the applied value back and leaves the rest of the snapshot alone.
        changed.mix = 0.25f;
        // Mix is not a key field, since changing it leaves the key alone below. So if it still
        // reads 0.25 after the base key is applied, applyTopologyKey wrote back only key fields.
        applyTopologyKey (changed, topologyKeyOf (base));
        EXPECT_EQ (topologyKeyOf (changed), topologyKeyOf (base)) << "key change " << i;
        EXPECT_EQ (changed.mix, 0.25f);
    }
    for (size_t i = 0; i < otherChanges.size(); ++i)
    {
        EngineSettings changed = base;
        otherChanges[i] (changed);
        EXPECT_EQ (topologyKeyOf (changed), topologyKeyOf (base)) << "other change " << i;
    }
}

// Worked targets for the linked case. The input is 30 − 24 + 5 = 11 dB, where the 5 is Rev A's era
// offset. Mix 1.5 is clamped to 1 and nuke blend −0.5 is clamped to 0. The dry gain of 10 dB is
// cut to 6 dB, and the slot trim of 20 dB is cut to 12 dB. Unit 2's input gain is the difference
// of the era offsets, 0 − 5 = −5 dB.
TEST (EngineRampTargets, TargetTable)
{
    EngineSettings s = settingsAtTestLevels();
    s.main.era = 0;           // Rev A: +5 dB input offset
    s.era2 = 2;               // Rev F: 0 dB
    s.inputDb = 30.0f;
    s.outputDb = -6.0f;
    s.mix = 1.5f;
    s.dryGainDb = 10.0f;
    s.delta = true;
    s.nukeBlend = -0.5f;
    s.sideInputDb = 24.0f;
    s.sideOutputDb = 3.0f;
    s.sideMix = 0.4f;
    s.unitBlend = 0.75f;
    s.slotTrimDb = 20.0f;
    s.unitsLinked = true;
    s.input2Db = 10.0f;       // ignored while linked
    s.output2Db = -20.0f;
    s.side2InputDb = 0.0f;
    s.side2OutputDb = -2.0f;

    auto t = rampTargetsFor (s);
    EXPECT_NEAR (db (t.inputGain), 30.0f - 24.0f + 5.0f, 1.0e-4f);
    EXPECT_NEAR (db (t.outputGain), -6.0f, 1.0e-4f);
    EXPECT_EQ (t.mix, 1.0f);
    EXPECT_NEAR (db (t.dryGain), 6.0f, 1.0e-4f);           // limited to +6 dB
    EXPECT_EQ (t.delta, 1.0f);
    EXPECT_EQ (t.nukeBlend, 0.0f);
    // The side input gain is the side input minus the main input: 24 − 30 = −6 dB.
    EXPECT_NEAR (db (t.sideInputGain), -6.0f, 1.0e-4f);    // relative to the main input
    EXPECT_NEAR (db (t.sideOutputGain), 3.0f, 1.0e-4f);
    EXPECT_EQ (t.sideMix, 0.4f);
    EXPECT_NEAR (db (t.unit2InputGain), -5.0f, 1.0e-4f);   // era offsets alone when linked
    EXPECT_NEAR (db (t.sideUnit2InputGain), -5.0f, 1.0e-4f);
    EXPECT_NEAR (db (t.unit2OutputGain), -6.0f, 1.0e-4f);  // follows unit 1 when linked
    EXPECT_NEAR (db (t.sideUnit2OutputGain), -2.0f, 1.0e-4f);
    EXPECT_EQ (t.unitBlend, 0.75f);
    EXPECT_NEAR (db (t.slotTrimGain), 12.0f, 1.0e-4f);     // limited to +12 dB

    // When unlinked, unit 2's input is −5 + input2Db 10 − inputDb 30 = −25 dB. The side unit 2
    // input is −5 + 0 − 24 = −29 dB. Unit 2's output now takes output2Db instead of unit 1's
    // output. The −30 dB slot trim is clamped to −12 dB.
    s.unitsLinked = false;
    s.dryGainDb = -48.0f;
    s.slotTrimDb = -30.0f;
    t = rampTargetsFor (s);
    EXPECT_NEAR (db (t.unit2InputGain), -5.0f + 10.0f - 30.0f, 1.0e-4f);
    EXPECT_NEAR (db (t.sideUnit2InputGain), -5.0f + 0.0f - 24.0f, 1.0e-4f);
    EXPECT_NEAR (db (t.unit2OutputGain), -20.0f, 1.0e-4f);
    EXPECT_EQ (t.dryGain, 0.0f);                            // -48 dB is off, exactly
    EXPECT_NEAR (db (t.slotTrimGain), -12.0f, 1.0e-4f);
}

// The map is exactly zero at and below −100 dB but positive just above it, and 0 dB gives exactly
// 1. Other targets rely on this, such as the −48 dB dry gain that reads as off.
TEST (EngineRampTargets, DecibelMapIsExactlySilentAtMinus100)
{
    EXPECT_EQ (dbToGain (-100.0f), 0.0f);
    EXPECT_EQ (dbToGain (-150.0f), 0.0f);
    EXPECT_GT (dbToGain (-99.9f), 0.0f);
    EXPECT_EQ (dbToGain (0.0f), 1.0f);
}

// With noise off the hiss level is zero. For era 1, 10^(−96/20) ≈ 1.585e−5, and times 3.76 that is
// ≈ 5.96e−5. An era past the last one is clamped, so era 9 uses the −98 dB level.
TEST (EngineRampTargets, HissLevel)
{
    EngineSettings s = settingsAtTestLevels();
    EXPECT_EQ (hissLevelFor (s), 0.0f);
    s.noise = true;
    s.main.era = 1;
    EXPECT_NEAR (hissLevelFor (s), 5.96e-5f, 0.01e-5f);   // -96 dB x 3.76
    s.main.era = 9;                                       // clamped to AE: -98 dB
    EXPECT_NEAR (hissLevelFor (s), std::pow (10.0f, -98.0f / 20.0f) * 3.76f, 1.0e-9f);
}

// The snapshot is built so every role can be told apart. Unit 2 is reset before its own times,
// ratio and filter are set, and the side copies unit 1 before getting its own attack, release and
// ratio.
TEST (EngineStripSettings, EachRoleGetsItsSettings)
{
    EngineSettings s = settingsAtTestLevels();
    s.stereoMode = 1;
    s.main.attackUs = 100.0f;
    s.main.releaseMs = 200.0f;
    s.main.ratioMask = 2;
    s.main.colorOnly = true;
    s.main.scHpfHz = 80.0f;
    s.era2 = 3;
    s.unit2 = UnitSettings {};
    s.unit2.attackUs = 500.0f;
    s.unit2.releaseMs = 900.0f;
    s.unit2.ratioMask = 8;
    s.unit2.scHpfHz = 150.0f;
    s.side = s.main;
    s.side.attackUs = 40.0f;
    s.side.releaseMs = 60.0f;
    s.side.ratioMask = 4;
    s.side2.attackUs = 700.0f;
    s.side2.releaseMs = 1000.0f;
    s.side2.ratioMask = 1;

    s.unitsLinked = true;
    // When linked, unit 2 takes unit 1's times and side-chain filter but its own era2. The nuke
    // strip always gets ratio mask 15 and colour off, with unit 1's attack. The side roles take
    // the side block's times and ratio with unit 1's filter.
    auto st = stripSettingsFor (s);
    EXPECT_TRUE (st.unit1.dualMono);                       // from the stereo mode
    EXPECT_EQ (st.unit1.ratioMask, 2);
    EXPECT_EQ (st.nuke.ratioMask, 15);
    EXPECT_FALSE (st.nuke.colorOnly);
    EXPECT_EQ (st.nuke.attackUs, 100.0f);
    EXPECT_EQ (st.unit2.era, 3);
    EXPECT_EQ (st.unit2.attackUs, 100.0f);                 // linked: follows unit 1
    EXPECT_EQ (st.unit2.scHpfHz, 80.0f);
    EXPECT_EQ (st.unit1Side.attackUs, 40.0f);
    EXPECT_EQ (st.unit1Side.ratioMask, 4);
    EXPECT_EQ (st.unit1Side.scHpfHz, 80.0f);
    EXPECT_EQ (st.nukeSide.ratioMask, 15);
    EXPECT_EQ (st.nukeSide.attackUs, 40.0f);
    EXPECT_EQ (st.unit2Side.era, 3);
    EXPECT_EQ (st.unit2Side.releaseMs, 60.0f);             // linked: the side block's times

    s.unitsLinked = false;
    // When unlinked, unit 2 takes its own times, ratio and 80→150 Hz filter, but the rest, such as
    // colorOnly, still comes from unit 1. Unit 2 side takes side 2's times and ratio with unit 2's
    // filter.
    st = stripSettingsFor (s);
    EXPECT_EQ (st.unit2.attackUs, 500.0f);
    EXPECT_EQ (st.unit2.releaseMs, 900.0f);
    EXPECT_EQ (st.unit2.ratioMask, 8);
    EXPECT_EQ (st.unit2.scHpfHz, 150.0f);
    EXPECT_TRUE (st.unit2.colorOnly);                      // the rest still from unit 1
    EXPECT_EQ (st.unit2Side.attackUs, 700.0f);
    EXPECT_EQ (st.unit2Side.ratioMask, 1);
    EXPECT_EQ (st.unit2Side.scHpfHz, 150.0f);

    // dualMono follows only the stereo mode: mode 1 gives true and mode 2 gives false, even when
    // the snapshot's own main.dualMono is true.
    s.stereoMode = 2;
    s.main.dualMono = true;                                 // never read
    EXPECT_FALSE (stripSettingsFor (s).unit1.dualMono);
}
} // namespace
} // namespace tarvo
