/*
 * Checks how the processor turns its parameter values and its own state into an EngineSettings
 * snapshot through makeEngineSettings. Each case writes plain parameter values, then runs a set-up
 * on the processor, then checks fields of the snapshot. Two X-macro field lists drive the
 * comparisons: expectSameSettings reports each field that differs, and sameSettings folds them
 * into one bool. The table-wide test sets every parameterTable row to both ends of its range, and
 * needs the snapshot to change exactly when the row has an engine target. Other tests hold a fresh
 * processor and non-finite input to the parameter defaults.
 */
#include "tests/support/ProcessorHarness.h"
#include "tests/support/Unit412.h"

#include "parameters/ParameterTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace tarvo::test
{
namespace
{
// One snapshot case. Its raw writes happen first, then setUp, then check runs on the snapshot made
// after both.
struct SnapshotCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> raw; // plain values written before the snapshot
    std::function<void (TarvoProcessor&)> setUp;
    std::function<void (const EngineSettings&)> check;
};

// The case runner calls setUp with no null test, so cases that need only raw values pass this
// do-nothing function instead of null.
void noSetUp (TarvoProcessor&) {}

const std::vector<SnapshotCase>& snapshotCases()
{
    // Built once on first use and returned by reference, so each call sees the same table.
    static const std::vector<SnapshotCase> cases {
        { "all ratio buttons off", { { "ratio1", 0 }, { "ratio2", 0 }, { "ratio3", 0 }, { "ratio4", 0 } }, noSetUp,
          [] (const EngineSettings& s) { EXPECT_EQ (s.main.ratioMask, 0); } },
        { "all ratio buttons on", { { "ratio1", 1 }, { "ratio2", 1 }, { "ratio3", 1 }, { "ratio4", 1 } }, noSetUp,
          [] (const EngineSettings& s) { EXPECT_EQ (s.main.ratioMask, 15); } },
        { "ratio buttons of every unit",
          { { "ratio1", 0 }, { "ratio2", 1 }, { "ratio3", 0 }, { "ratio4", 1 },
            { "unit2Ratio1", 1 }, { "unit2Ratio2", 0 }, { "unit2Ratio3", 1 }, { "unit2Ratio4", 0 },
            { "sideRatio1", 0 }, { "sideRatio2", 0 }, { "sideRatio3", 0 }, { "sideRatio4", 1 },
            { "side2Ratio1", 0 }, { "side2Ratio2", 1 }, { "side2Ratio3", 0 }, { "side2Ratio4", 0 } },
          noSetUp,
          [] (const EngineSettings& s)
          {
              // Ratio buttons 1 to 4 are mask bits 0 to 3. Main has buttons 2 and 4, so 2 + 8 =
              // 10. Unit 2 has buttons 1 and 3, so 1 + 4 = 5. The side has only button 4, which is
              // 8. Side 2 has only button 2, which is 2.
              EXPECT_EQ (s.main.ratioMask, 10);
              EXPECT_EQ (s.unit2.ratioMask, 5);
              EXPECT_EQ (s.side.ratioMask, 8);
              EXPECT_EQ (s.side2.ratioMask, 2);
          } },
        { "a switch is on above one half", { { "ratio1", 0.5f }, { "ratio2", 0.51f }, { "noise", 0.5f }, { "delta", 0.6f } }, noSetUp,
          [] (const EngineSettings& s)
          {
              // A value of exactly 0.5 is not above one half, so ratio1 and noise stay off. Values
              // of 0.51 and 0.6 switch ratio2 and delta on, and ratio2 alone gives mask 2.
              EXPECT_EQ (s.main.ratioMask, 2);
              EXPECT_FALSE (s.noise);
              EXPECT_TRUE (s.delta);
          } },
        { "chosen unit 2020 becomes 1967", { { "unitSerial", 2020 } }, [] (TarvoProcessor& p) { p.unitChosen = true; },
          [] (const EngineSettings& s) { EXPECT_EQ (s.main.serial, 1967); } },
        { "instance unit 2020 becomes 1967", { { "unitSerial", 1500 } },
          [] (TarvoProcessor& p)
          {
              // With no unit chosen, the instance's own serial is used, and 2020 maps to 1967 here
              // just as it does from the parameter.
              p.unitChosen = false;
              p.instanceSerial = 2020;
          },
          [] (const EngineSettings& s) { EXPECT_EQ (s.main.serial, 1967); } },
        { "chosen unit", { { "unitSerial", 1500 } }, [] (TarvoProcessor& p) { p.unitChosen = true; },
          [] (const EngineSettings& s)
          {
              // A chosen unit's serial reaches the side strip as well as the main one.
              EXPECT_EQ (s.main.serial, 1500);
              EXPECT_EQ (s.side.serial, 1500);
          } },
        { "the instance's own unit unless one is chosen", { { "unitSerial", 1500 } },
          [] (TarvoProcessor& p) { p.instanceSerial = 777; }, [] (const EngineSettings& s) { EXPECT_EQ (s.main.serial, 777); } },
        { "stereo split needs a split stereo mode", { { "stereoSplit", 1 }, { "stereoMode", 0 } }, noSetUp,
          [] (const EngineSettings& s) { EXPECT_FALSE (s.stereoSplit); } },
        { "stereo split in M-S", { { "stereoSplit", 1 }, { "stereoMode", 2 } }, noSetUp,
          [] (const EngineSettings& s)
          {
              EXPECT_TRUE (s.stereoSplit);
              EXPECT_EQ (s.stereoMode, 2);
          } },
        { "stereo split off in dual mono", { { "stereoSplit", 0 }, { "stereoMode", 1 } }, noSetUp,
          [] (const EngineSettings& s) { EXPECT_FALSE (s.stereoSplit); } },
        { "side copies unit 1, side2 copies unit 2",
          { { "era", 3 }, { "headroom", -12 }, { "scHpf", 120 }, { "scHpf2", 60 }, { "attack", 100 }, { "sideAttack", 800 },
            { "sideRelease", 900 }, { "attack2", 300 }, { "release2", 400 }, { "side2Attack", 50 }, { "side2Release", 60 },
            { "fetDrive", 40 }, { "link", 25 } },
          [] (TarvoProcessor& p) { p.voicing = 3; },
          [] (const EngineSettings& s)
          {
              // The side takes unit 1's era, headroom, filter, drives and voicing. The percent
              // parameters arrive scaled: 40 becomes 0.4 and 25 becomes 0.25. Only the side's
              // attack and release are its own.
              EXPECT_EQ (s.side.era, 3);
              EXPECT_FLOAT_EQ (s.side.headroomDbfs, -12.0f);
              EXPECT_FLOAT_EQ (s.side.scHpfHz, 120.0f);
              EXPECT_FLOAT_EQ (s.side.fetDrive, 0.4f);
              EXPECT_FLOAT_EQ (s.side.link, 0.25f);
              EXPECT_EQ (s.side.voicing, 3);
              EXPECT_FLOAT_EQ (s.main.attackUs, 100.0f);
              EXPECT_FLOAT_EQ (s.side.attackUs, 800.0f);
              EXPECT_FLOAT_EQ (s.side.releaseMs, 900.0f);

              // Unit 2 takes attack2, release2 and scHpf2, and side 2 shares unit 2's filter while
              // keeping its own attack and release.
              EXPECT_FLOAT_EQ (s.unit2.attackUs, 300.0f);
              EXPECT_FLOAT_EQ (s.unit2.releaseMs, 400.0f);
              EXPECT_FLOAT_EQ (s.unit2.scHpfHz, 60.0f);
              EXPECT_FLOAT_EQ (s.side2.scHpfHz, 60.0f);
              EXPECT_FLOAT_EQ (s.side2.attackUs, 50.0f);
              EXPECT_FLOAT_EQ (s.side2.releaseMs, 60.0f);
              // Unit 2's other fields keep the record's defaults; the engine completes them.
              EXPECT_EQ (s.unit2.era, UnitSettings().era);
              EXPECT_EQ (s.side2.era, UnitSettings().era);
              EXPECT_EQ (s.side2.voicing, UnitSettings().voicing);
              EXPECT_FLOAT_EQ (s.side2.headroomDbfs, UnitSettings().headroomDbfs);
          } },
        { "slot trim only with level match", {},
          [] (TarvoProcessor& p)
          {
              // Slot 2 is active and has a trim, but with level match off the snapshot's slot trim
              // stays at 0 dB.
              Access::setSlotTrim (p, 2, -3.5f);
              Access::setActiveSlot (p, 2);
              p.levelMatchAB = false;
          },
          [] (const EngineSettings& s) { EXPECT_EQ (s.slotTrimDb, 0.0f); } },
        { "slot trim of the active slot", {},
          [] (TarvoProcessor& p)
          {
              // Only the active slot's trim is used, so slot 2's −3.5 dB is taken and slot 1's 2
              // dB is ignored.
              Access::setSlotTrim (p, 1, 2.0f);
              Access::setSlotTrim (p, 2, -3.5f);
              Access::setActiveSlot (p, 2);
              p.levelMatchAB = true;
          },
          [] (const EngineSettings& s) { EXPECT_FLOAT_EQ (s.slotTrimDb, -3.5f); } },
        { "unit 2 follows unit 1 until it was seeded", { { "unitLink", 0 } }, [] (TarvoProcessor& p) { Access::setUnit2Seeded (p, false); },
          [] (const EngineSettings& s) { EXPECT_TRUE (s.unitsLinked); } },
        { "unlinked once seeded", { { "unitLink", 0 } }, [] (TarvoProcessor& p) { Access::setUnit2Seeded (p, true); },
          [] (const EngineSettings& s) { EXPECT_FALSE (s.unitsLinked); } },
        { "percent values reach the engine as 0..1",
          { { "mix", 50 }, { "punch", 30 }, { "xfmrDrive", 80 }, { "nukeBlend", 10 }, { "unitBlend", 75 }, { "sideMix", 20 } }, noSetUp,
          [] (const EngineSettings& s)
          {
              // Percent parameters are divided by 100, so 50 becomes 0.5, 30 becomes 0.3, and so
              // on.
              EXPECT_FLOAT_EQ (s.mix, 0.5f);
              EXPECT_FLOAT_EQ (s.main.punch, 0.3f);
              EXPECT_FLOAT_EQ (s.main.xfmrDrive, 0.8f);
              EXPECT_FLOAT_EQ (s.nukeBlend, 0.1f);
              EXPECT_FLOAT_EQ (s.unitBlend, 0.75f);
              EXPECT_FLOAT_EQ (s.sideMix, 0.2f);
          } },
        { "choices round halves to even", { { "era", 2.5f }, { "era2", 1.5f }, { "os", 0.5f }, { "dualUnit", 1.4f } }, noSetUp,
          [] (const EngineSettings& s)
          {
              // Choice values are rounded half to even: 2.5 becomes 2, 1.5 becomes 2 and 0.5
              // becomes 0, while 1.4 rounds down to 1.
              EXPECT_EQ (s.main.era, 2);
              EXPECT_EQ (s.era2, 2);
              EXPECT_EQ (s.oversampling, 0);
              EXPECT_EQ (s.dualUnit, 1);
          } },
        { "levels, times and trims pass as plain values",
          { { "input", 30 }, { "output", -6 }, { "input2", 12 }, { "output2", 3 }, { "sideInput", 18 }, { "sideOutput", -2 },
            { "side2Input", 20 }, { "side2Output", 1 }, { "catch", 0.5f }, { "dryGain", -20 }, { "scTilt", 3 } },
          noSetUp,
          [] (const EngineSettings& s)
          {
              // These parameters pass through without scaling. With the stereo mode left
              // untouched, main.dualMono reads false, as it does for a fresh processor.
              EXPECT_FLOAT_EQ (s.inputDb, 30.0f);
              EXPECT_FLOAT_EQ (s.outputDb, -6.0f);
              EXPECT_FLOAT_EQ (s.input2Db, 12.0f);
              EXPECT_FLOAT_EQ (s.output2Db, 3.0f);
              EXPECT_FLOAT_EQ (s.sideInputDb, 18.0f);
              EXPECT_FLOAT_EQ (s.sideOutputDb, -2.0f);
              EXPECT_FLOAT_EQ (s.side2InputDb, 20.0f);
              EXPECT_FLOAT_EQ (s.side2OutputDb, 1.0f);
              EXPECT_FLOAT_EQ (s.catchMs, 0.5f);
              EXPECT_FLOAT_EQ (s.dryGainDb, -20.0f);
              EXPECT_FLOAT_EQ (s.main.scTiltDb, 3.0f);
              EXPECT_FALSE (s.main.dualMono);
          } },
    };
    return cases;
}

// These lists hold the fields that both comparisons cover. A record field left out of them is
// checked by neither expectSameSettings nor sameSettings, so the table-wide test could not see a
// row that writes only that field.
#define TARVO_UNIT_FIELDS(X) \
    X (attackUs) X (releaseMs) X (ratioMask) X (era) X (fetDrive) X (xfmrDrive) X (headroomDbfs) X (headroomAuto) \
    X (colorOnly) X (scHpfHz) X (scHpfSlope) X (scTiltDb) X (dualMono) X (link) X (tolerance) X (serial) X (punch) X (voicing)

#define TARVO_ENGINE_FIELDS(X) \
    X (inputDb) X (outputDb) X (oversampling) X (renderOversampling) X (tracking) X (noise) X (stereoMode) \
    X (externalSidechain) X (sidechainListen) X (nukeBlend) X (mix) X (autoGain) X (dualUnit) X (era2) X (unitBlend) \
    X (catchMs) X (slotTrimDb) X (dryGainDb) X (delta) X (unitsLinked) X (unit2On) X (input2Db) X (output2Db) \
    X (stereoSplit) X (sideInputDb) X (sideOutputDb) X (sideMix) X (side2InputDb) X (side2OutputDb)

void expectSameUnit (const UnitSettings& a, const UnitSettings& b, const char* unit)
{
// #f turns the field name into text and the adjacent literals join, so a failure reads as, for
// example, main.attackUs.
#define TARVO_EXPECT_FIELD(f) EXPECT_EQ (a.f, b.f) << unit << "." #f;
    TARVO_UNIT_FIELDS (TARVO_EXPECT_FIELD)
#undef TARVO_EXPECT_FIELD
}

void expectSameSettings (const EngineSettings& a, const EngineSettings& b)
{
#define TARVO_EXPECT_FIELD(f) EXPECT_EQ (a.f, b.f) << #f;
    TARVO_ENGINE_FIELDS (TARVO_EXPECT_FIELD)
#undef TARVO_EXPECT_FIELD
    expectSameUnit (a.main, b.main, "main");
    expectSameUnit (a.unit2, b.unit2, "unit2");
    expectSameUnit (a.side, b.side, "side");
    expectSameUnit (a.side2, b.side2, "side2");
}

bool sameSettings (const EngineSettings& a, const EngineSettings& b)
{
    // The && chain stops comparing after the first difference, and every unit field is compared in
    // all four blocks: main, unit2, side and side2.
    bool same = true;
#define TARVO_SAME_FIELD(f) same = same && a.f == b.f;
    TARVO_ENGINE_FIELDS (TARVO_SAME_FIELD)
#undef TARVO_SAME_FIELD
#define TARVO_SAME_UNIT_FIELD(f) same = same && a.main.f == b.main.f && a.unit2.f == b.unit2.f && a.side.f == b.side.f && a.side2.f == b.side2.f;
    TARVO_UNIT_FIELDS (TARVO_SAME_UNIT_FIELD)
#undef TARVO_SAME_UNIT_FIELD
    return same;
}

EngineSettings settingsWith (const ParameterRow& row, float plain)
{
    // A new processor for each call, so the snapshots at the two ends of a row differ only by that
    // row's value.
    TarvoProcessor processor;
    Access::setUnit2Seeded (processor, true); // else unit 2 follows unit 1 whatever Unit Link says
    setRaw (processor, paramIds::stereoMode, 1.0f); // Dual Mono: the channels may be split
    setRaw (processor, row.id, plain);
    return processor.makeEngineSettings();
}
} // namespace

// A parameter table row that writes nowhere, or whose field another row writes over, leaves the
// engine deaf to its parameter; a row the engine should not read must not reach it.
TEST (EngineSnapshot, ExactlyTheParametersWithAnEngineTargetReachTheEngine)
{
    NewInstancesAreUnit412 unit412; // every instance models the same unit
    // A row whose two range ends give equal snapshots fails if it has a toEngine target. A row
    // without a target fails if its ends give different snapshots.
    for (const auto& row : parameterTable)
    {
        SCOPED_TRACE (row.id);
        const auto lowest = settingsWith (row, row.range.start);
        const auto highest = settingsWith (row, row.range.end);
        EXPECT_EQ (! sameSettings (lowest, highest), row.toEngine != nullptr);
    }
}

TEST (EngineSnapshot, MapsParametersAndSettings)
{
    for (const auto& c : snapshotCases())
    {
        SCOPED_TRACE (c.name);
        TarvoProcessor processor;
        for (const auto& [id, value] : c.raw)
            setRaw (processor, id, value);
        // The raw values are already written, so setUp can override state such as unitChosen
        // before the snapshot reads it.
        c.setUp (processor);
        c.check (processor.makeEngineSettings());
    }
}

TEST (EngineSnapshot, AFreshProcessorGivesTheParameterDefaults)
{
    NewInstancesAreUnit412 unit412;
    TarvoProcessor processor;
    const auto s = processor.makeEngineSettings();
    // The expected defaults are input 28 dB, output 12.6 dB, and only ratio button 1 on. The
    // serial is 412 because new instances model that unit in this test.
    EXPECT_FLOAT_EQ (s.inputDb, 28.0f);
    EXPECT_FLOAT_EQ (s.outputDb, 12.6f);
    EXPECT_EQ (s.main.ratioMask, 1);
    EXPECT_EQ (s.main.serial, 412);
    EXPECT_EQ (s.main.voicing, 5);
    EXPECT_TRUE (s.unitsLinked);
    EXPECT_FALSE (s.main.dualMono);
}

// The record's own levels are the parameters' defaults, so a snapshot built from the record starts
// where a fresh instance starts.
TEST (EngineSnapshot, TheRecordsLevelDefaultsAreTheParameters)
{
    TarvoProcessor processor;
    const auto fresh = processor.makeEngineSettings();
    const EngineSettings record;
    // Pointers to members let one check cover all eight level fields, comparing each field of a
    // default-built record with a fresh instance's snapshot.
    for (auto level : { &EngineSettings::inputDb, &EngineSettings::outputDb, &EngineSettings::input2Db,
                        &EngineSettings::output2Db, &EngineSettings::sideInputDb, &EngineSettings::sideOutputDb,
                        &EngineSettings::side2InputDb, &EngineSettings::side2OutputDb })
        EXPECT_FLOAT_EQ (record.*level, fresh.*level);
}

// A host that sends NaN or infinity for a parameter must not get it into the engine: such a
// value reads as the parameter's default.
TEST (EngineSnapshot, NonFiniteParameterValuesReadAsTheirDefaults)
{
    NewInstancesAreUnit412 unit412; // the serial is the instance's own, not a parameter's
    TarvoProcessor reference;
    const auto defaults = reference.makeEngineSettings();

    for (const auto bad : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (bad);
        TarvoProcessor processor;
        // setRaw is addressed by ID string, so only parameters with an ID are written. Every one
        // of them gets the same non-finite value before the whole snapshot is compared with the
        // reference.
        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                setRaw (processor, withId->getParameterID().toRawUTF8(), bad);
        expectSameSettings (processor.makeEngineSettings(), defaults);
    }
}
} // namespace tarvo::test
