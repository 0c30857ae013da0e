/*
 * Spells out the factory presets as one ordered list, each entry a call to makeFactoryPreset with
 * a category, a name, the lit main ratio buttons and the parameter values that differ from the
 * defaults. The category names and the choice indices used in those values sit in the anonymous
 * namespace above the builder, so each record points at one shared literal per category and spells
 * each choice the same way. Values are plain numbers in each parameter's own units, keyed by the
 * paramIds constants through the alias ids. An entry's position in the returned vector is its
 * preset index, so new entries go at the end.
 */
#include "presets/FactoryPresetTable.h"

#include "parameters/ParameterIds.h"
#include "presets/PresetValueLists.h"

namespace tarvo
{
namespace
{
namespace ids = paramIds;

// Category names for the records. FactoryPreset keeps category as a bare const char*, so a record
// holds this literal's address rather than a copy of the text; the literal has static storage and
// outlives every record. The list is not grouped by category: Drums covers entries 0 to 5 and then
// 62, 63, 66 and 73 to 77. A record's category comes from this field alone, and its position says
// nothing about it.
const char* const drums = "Drums";
// Vocals is the largest category: entries 6 to 13, 15, 60, 61, 69 to 72 and 89. Entry 14 is a Keys
// record sitting between vocal entries 13 and 15, which is why category and position disagree
// there. Entry 70 is a vocal record that still sets up two units in series, like the Dual ones, so
// Dual is not the only category whose records set dualUnit.
const char* const vocals = "Vocals";
// Keys covers entries 14, 16 to 20 and 86. Two of them, 16 and 19, set catchTime to 0.8 beside the
// usual input, attack, release, era and output. Since a record names only what differs from the
// defaults, any parameter a Keys record leaves out keeps its default when the preset is loaded.
const char* const keys = "Keys";
// Guitar covers entries 21 to 25, 64 and 78 to 82, and includes the bass records (23, 24, 25 and
// 64) as well as the electric and acoustic ones. Entry 24 lights all ratio buttons and sets both
// fetDrive and xfmrDrive, which no other Guitar record does together except entry 78.
const char* const guitar = "Guitar";
// Mix Bus covers entries 26 to 30, 65 and 83 to 85. Entry 29 is the one Mix Bus record that
// switches on a second unit (parallel, with era2 and unitBlend), and entry 30 is the only record
// in the table that sets dryGain.
const char* const mixBus = "Mix Bus";
// Hard covers entries 31 to 36, all in one run. Their input values run from 38 to 46 dB; entries
// 31, 33 and 34 light all ratio buttons with era revA, and 36 runs two units in series with unit 2
// on era revF.
const char* const hard = "Hard";
// Subtle covers entries 37 to 42, 67, 68, 87 and 88. Entries 37, 38, 87 and 88 set colorOnly to 1,
// the switch turned on in the 0/1 form FactoryPreset.h gives for switches; 87 and 88 also pass
// ratioButtons (0) as their main button set.
const char* const subtle = "Subtle";
// Stereo covers entries 43 to 48. Each builds its value list with concatPresetValues, putting a
// sideRatioButtons set in front of the values, then sets stereoMode, stereoSplit to 1 and the side
// channel's own input, attack, release and output; entries 45 and 47 also set sideMix. Because
// values apply in order, the side button set is in place before any of these values.
const char* const stereo = "Stereo";
// Dual covers entries 49 to 59, each setting dualUnit. All but 59 also set unitLink to 0 and give
// unit 2 its own input2, attack2, release2 and output2; 59 names only era2, so unit 2's other
// settings keep their defaults. Entries 53 to 58 put a unit2RatioButtons set in front via
// concatPresetValues, while entry 51 instead lights unit2Ratio2, unit2Ratio3 and unit2Ratio4
// directly as values of 1.
const char* const dual = "Dual";

// Choice indices of "era" / "era2", "dualUnit" and "stereoMode".
constexpr float revA = 0.0f, revD = 1.0f, revF = 2.0f, eraAE = 3.0f;
// Choice indices of dualUnit, kept as floats because ParamValue::value is a float. Index 0 has no
// name here and no record writes it, so a record that leaves dualUnit out keeps that parameter's
// default. Serial (1) is used by entries 36, 49, 50, 52 to 55, 57, 59 and 70; parallel (2) by 29,
// 51, 56 and 58, each of which also sets unitBlend (50, 35, 40 and 45 percent).
constexpr float serialUnits = 1.0f, parallelUnits = 2.0f;
// Choice indices of stereoMode. dualMono (1) is used only by entry 46; midSide (2) by entries 43
// to 45, 47, 48 and 84. Entry 84 sets midSide but not stereoSplit and none of the side values, so
// it relies on their defaults, unlike the Stereo records, which all set stereoSplit to 1 alongside
// the mode.
constexpr float dualMono = 1.0f, midSide = 2.0f;
} // namespace

// Each record: category, name, the lit main ratio buttons, then (after a unit-2 or R/S button set
// where there is one) input in dB, attack and release as knob positions 1..7 (1 slowest), era,
// output in dB, and whatever else differs from the defaults. The order is fixed: a record's
// position is its preset index and its host program number minus one, so new presets go at the end.
std::vector<FactoryPreset> buildFactoryPresetTable()
{
    // Each element is built here from a braced list, and each call of this function builds every
    // record anew. Entry 0 traced through makeFactoryPreset: it starts from the buttons of
    // ratioButtons (3), then applies input 40 dB, attack at knob 5, release at knob 7, era revD
    // (index 1), output 11.72 dB and mix 45 percent in that order, then turns automatic headroom
    // off and sets unit 2's side-chain filter to unit 1's. So entry 1's scHpf of 300 Hz reaches
    // unit 2's filter too, and its summary, tags and description are derived from that final
    // result.
    return {
        // 0
        makeFactoryPreset (drums, "Kick Parallel Smack", ratioButtons (3),
                           { { ids::input, 40.0f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revD }, { ids::output, 11.72f }, { ids::mix, 45.0f } }),
        // 1
        makeFactoryPreset (drums, "Hi-Hat Control", ratioButtons (1),
                           { { ids::input, 21.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, eraAE }, { ids::output, 11.31f }, { ids::scHpf, 300.0f } }),
        // 2
        makeFactoryPreset (drums, "Room All Buttons", allRatioButtons(),
                           { { ids::input, 38.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revD }, { ids::output, 4.27f } }),
        // 3
        makeFactoryPreset (drums, "Room Crush Parallel", allRatioButtons(),
                           { { ids::input, 46.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revA }, { ids::output, 6.78f }, { ids::mix, 40.0f } }),
        // 4
        makeFactoryPreset (drums, "Drum Bus Snap", ratioButtons (1),
                           { { ids::input, 23.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 9.82f }, { ids::scHpf, 90.0f }, { ids::catchTime, 0.5f } }),
        // 5
        makeFactoryPreset (drums, "Nuke Layer", ratioButtons (1),
                           { { ids::input, 30.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 9.56f }, { ids::nukeBlend, 50.0f } }),
        // 6
        makeFactoryPreset (vocals, "Vocal Leveller", ratioButtons (1),
                           { { ids::input, 19.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.74f } }),
        // 7
        makeFactoryPreset (vocals, "Rev A Lead Grit", ratioButtons (1),
                           { { ids::input, 21.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revA }, { ids::output, 10.77f }, { ids::fetDrive, 45.0f }, { ids::xfmrDrive, 40.0f } }),
        // 8
        makeFactoryPreset (vocals, "Pop Lead Smooth", ratioButtons (1),
                           { { ids::input, 23.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 9.89f }, { ids::scHpf, 80.0f } }),
        // 9
        makeFactoryPreset (vocals, "Rap Upfront", ratioButtons (2),
                           { { ids::input, 19.0f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 13.31f }, { ids::fetDrive, 45.0f }, { ids::scHpf, 100.0f } }),
        // 10
        makeFactoryPreset (vocals, "Rock Scream Control", ratioButtons (3),
                           { { ids::input, 23.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revF }, { ids::output, 12.76f }, { ids::scHpf, 120.0f } }),
        // 11
        makeFactoryPreset (vocals, "Ballad Gentle", ratioButtons (1),
                           { { ids::input, 23.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, eraAE }, { ids::output, 9.36f } }),
        // 12
        makeFactoryPreset (vocals, "Backing Tuck", ratioButtons (2),
                           { { ids::input, 19.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.55f }, { ids::scHpf, 150.0f } }),
        // 13
        makeFactoryPreset (vocals, "Parallel Air", ratioButtons (4),
                           { { ids::input, 40.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revF }, { ids::output, 11.84f }, { ids::scHpf, 150.0f }, { ids::mix, 35.0f } }),
        // 14
        makeFactoryPreset (keys, "Synth Lead Presence", ratioButtons (1),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.83f }, { ids::fetDrive, 45.0f }, { ids::xfmrDrive, 45.0f } }),
        // 15
        makeFactoryPreset (vocals, "Lead Vocal Bite", ratioButtons (2),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revF }, { ids::output, 13.72f }, { ids::fetDrive, 50.0f } }),
        // 16
        makeFactoryPreset (keys, "Supersaw Tamer", ratioButtons (1),
                           { { ids::input, 22.0f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, eraAE }, { ids::output, 10.55f }, { ids::catchTime, 0.8f } }),
        // 17
        makeFactoryPreset (keys, "Pluck Sustain", ratioButtons (3),
                           { { ids::input, 25.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, revF }, { ids::output, 12.28f } }),
        // 18
        makeFactoryPreset (keys, "Pad Breathe", ratioButtons (4),
                           { { ids::input, 23.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, revF }, { ids::output, 12.0f } }),
        // 19
        makeFactoryPreset (keys, "Arp Tamer", ratioButtons (2),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.76f }, { ids::catchTime, 0.8f } }),
        // 20
        makeFactoryPreset (keys, "Piano Natural", ratioButtons (1),
                           { { ids::input, 21.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, eraAE }, { ids::output, 11.56f }, { ids::mix, 80.0f } }),
        // 21
        makeFactoryPreset (guitar, "Electric Clean Sustain", ratioButtons (2),
                           { { ids::input, 22.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (2) },
                             { ids::era, revF }, { ids::output, 12.92f } }),
        // 22
        makeFactoryPreset (guitar, "Electric Crunch Tame", ratioButtons (1),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.83f }, { ids::xfmrDrive, 45.0f } }),
        // 23
        makeFactoryPreset (guitar, "Bass DI Steady", ratioButtons (1),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, revD }, { ids::output, 13.81f }, { ids::scHpf, 60.0f } }),
        // 24
        makeFactoryPreset (guitar, "Bass All Buttons Growl", allRatioButtons(),
                           { { ids::input, 36.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 6.53f }, { ids::fetDrive, 60.0f }, { ids::xfmrDrive, 65.0f } }),
        // 25
        makeFactoryPreset (guitar, "Bass Sub Control", ratioButtons (1),
                           { { ids::input, 21.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, revD }, { ids::output, 11.47f }, { ids::catchTime, 1.5f } }),
        // 26
        makeFactoryPreset (mixBus, "Mix Glue", ratioButtons (1),
                           { { ids::input, 21.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 7.66f }, { ids::scHpf, 100.0f } }),
        // 27
        makeFactoryPreset (mixBus, "New York Parallel", allRatioButtons(),
                           { { ids::input, 44.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revD }, { ids::output, 3.59f }, { ids::mix, 30.0f } }),
        // 28
        makeFactoryPreset (mixBus, "Rear Bus Crush", allRatioButtons(),
                           { { ids::input, 46.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revD }, { ids::output, 7.64f }, { ids::mix, 25.0f } }),
        // 29
        makeFactoryPreset (mixBus, "Parallel Dual Era", ratioButtons (2),
                           { { ids::input, 16.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.29f }, { ids::dualUnit, parallelUnits },
                             { ids::era2, revA }, { ids::unitBlend, 50.0f } }),
        // 30
        makeFactoryPreset (mixBus, "Dry Blend Glue", ratioButtons (1),
                           { { ids::input, 32.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 2.47f }, { ids::dryGain, -3.0f } }),
        // 31
        makeFactoryPreset (hard, "All Buttons Distort", allRatioButtons(),
                           { { ids::input, 44.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revA }, { ids::output, 5.01f }, { ids::fetDrive, 80.0f } }),
        // 32
        makeFactoryPreset (hard, "Pump Machine", ratioButtons (4),
                           { { ids::input, 42.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revF }, { ids::output, 8.55f } }),
        // 33
        makeFactoryPreset (hard, "Lo-Fi Squash", allRatioButtons(),
                           { { ids::input, 46.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revA }, { ids::output, 2.26f }, { ids::fetDrive, 80.0f }, { ids::xfmrDrive, 80.0f },
                             { ids::scHpf, 300.0f }, { ids::mix, 70.0f } }),
        // 34
        makeFactoryPreset (hard, "Radio Voice", allRatioButtons(),
                           { { ids::input, 40.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 7.14f }, { ids::scHpf, 400.0f }, { ids::xfmrDrive, 70.0f } }),
        // 35
        makeFactoryPreset (hard, "Nuke It", ratioButtons (4),
                           { { ids::input, 38.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revD }, { ids::output, 4.28f }, { ids::nukeBlend, 100.0f } }),
        // 36
        makeFactoryPreset (hard, "Serial Destroyer", ratioButtons (3),
                           { { ids::input, 38.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 16.65f }, { ids::dualUnit, serialUnits }, { ids::era2, revF } }),
        // 37
        makeFactoryPreset (subtle, "Color Only", ratioButtons (1),
                           { { ids::input, 24.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, revA }, { ids::output, 8.73f }, { ids::colorOnly, 1.0f }, { ids::fetDrive, 60.0f },
                             { ids::xfmrDrive, 60.0f }, { ids::noise, 1.0f } }),
        // 38
        makeFactoryPreset (subtle, "Vintage Warmth", ratioButtons (1),
                           { { ids::input, 24.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 4.7f }, { ids::colorOnly, 1.0f }, { ids::xfmrDrive, 50.0f } }),
        // 39
        makeFactoryPreset (subtle, "Barely There", ratioButtons (1),
                           { { ids::input, 16.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, eraAE }, { ids::output, 13.31f } }),
        // 40
        makeFactoryPreset (subtle, "Transparent Peak Catch", ratioButtons (1),
                           { { ids::input, 15.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, eraAE }, { ids::output, 14.33f }, { ids::catchTime, 2.0f } }),
        // 41
        makeFactoryPreset (subtle, "Soft Glue", ratioButtons (1),
                           { { ids::input, 15.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, revD }, { ids::output, 14.91f }, { ids::mix, 70.0f } }),
        // 42
        makeFactoryPreset (subtle, "Parallel Whisper", ratioButtons (1),
                           { { ids::input, 30.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 14.44f }, { ids::mix, 20.0f } }),
        // 43
        makeFactoryPreset (stereo, "M/S Bus Glue", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (2),
                                               { { ids::input, 21.0f }, { ids::attack, attackAtKnob (1) },
                                                 { ids::release, releaseAtKnob (4) }, { ids::era, eraAE },
                                                 { ids::output, 6.01f }, { ids::scHpf, 100.0f },
                                                 { ids::stereoMode, midSide }, { ids::stereoSplit, 1.0f },
                                                 { ids::sideInput, 24.0f }, { ids::sideAttack, attackAtKnob (3) },
                                                 { ids::sideRelease, releaseAtKnob (5) }, { ids::sideOutput, 7.11f } })),
        // 44
        makeFactoryPreset (stereo, "Vocal Center Focus", ratioButtons (2),
                           concatPresetValues (sideRatioButtons (1),
                                               { { ids::input, 21.0f }, { ids::attack, attackAtKnob (5) },
                                                 { ids::release, releaseAtKnob (6) }, { ids::era, revD },
                                                 { ids::output, 11.06f }, { ids::fetDrive, 45.0f },
                                                 { ids::stereoMode, midSide }, { ids::stereoSplit, 1.0f },
                                                 { ids::sideInput, 14.0f }, { ids::sideAttack, attackAtKnob (3) },
                                                 { ids::sideRelease, releaseAtKnob (4) }, { ids::sideOutput, 13.76f } })),
        // 45
        makeFactoryPreset (stereo, "Wide Sides Lift", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (4),
                                               { { ids::input, 16.0f }, { ids::attack, attackAtKnob (3) },
                                                 { ids::release, releaseAtKnob (3) }, { ids::era, eraAE },
                                                 { ids::output, 11.42f }, { ids::stereoMode, midSide },
                                                 { ids::stereoSplit, 1.0f }, { ids::sideInput, 38.0f },
                                                 { ids::sideAttack, attackAtKnob (6) },
                                                 { ids::sideRelease, releaseAtKnob (7) }, { ids::sideMix, 50.0f },
                                                 { ids::sideOutput, 11.82f } })),
        // 46
        makeFactoryPreset (stereo, "Overheads L/R Tame", ratioButtons (2),
                           concatPresetValues (sideRatioButtons (1),
                                               { { ids::input, 23.0f }, { ids::attack, attackAtKnob (6) },
                                                 { ids::release, releaseAtKnob (6) }, { ids::era, eraAE },
                                                 { ids::output, 10.77f }, { ids::scHpf, 200.0f },
                                                 { ids::stereoMode, dualMono }, { ids::stereoSplit, 1.0f },
                                                 { ids::sideInput, 19.0f }, { ids::sideAttack, attackAtKnob (4) },
                                                 { ids::sideRelease, releaseAtKnob (5) }, { ids::sideOutput, 10.07f } })),
        // 47
        makeFactoryPreset (stereo, "Room Wide Crush", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (0),
                                               { { ids::input, 24.0f }, { ids::attack, attackAtKnob (3) },
                                                 { ids::release, releaseAtKnob (5) }, { ids::era, revD },
                                                 { ids::output, 9.66f }, { ids::stereoMode, midSide },
                                                 { ids::stereoSplit, 1.0f }, { ids::sideInput, 44.0f },
                                                 { ids::sideAttack, attackAtKnob (7) },
                                                 { ids::sideRelease, releaseAtKnob (7) }, { ids::sideMix, 45.0f },
                                                 { ids::sideOutput, 8.36f } })),
        // 48
        makeFactoryPreset (stereo, "Side Peak Control", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (3),
                                               { { ids::input, 15.0f }, { ids::attack, attackAtKnob (2) },
                                                 { ids::release, releaseAtKnob (4) }, { ids::era, eraAE },
                                                 { ids::output, 11.73f }, { ids::stereoMode, midSide },
                                                 { ids::stereoSplit, 1.0f }, { ids::sideInput, 28.0f },
                                                 { ids::sideAttack, attackAtKnob (7) },
                                                 { ids::sideRelease, releaseAtKnob (5) }, { ids::sideOutput, 11.73f } })),
        // 49
        makeFactoryPreset (dual, "Vocal Two-Stage", ratioButtons (1),
                           { { ids::input, 16.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 0.74f }, { ids::dualUnit, serialUnits }, { ids::era2, eraAE },
                             { ids::unitLink, 0.0f }, { ids::input2, 16.0f }, { ids::attack2, attackAtKnob (2) },
                             { ids::release2, releaseAtKnob (3) }, { ids::output2, 15.77f }, { ids::scHpf, 100.0f } }),
        // 50
        makeFactoryPreset (dual, "Bass Series Glue", ratioButtons (2),
                           { { ids::input, 16.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revA }, { ids::output, -0.45f }, { ids::dualUnit, serialUnits }, { ids::era2, revD },
                             { ids::unitLink, 0.0f }, { ids::input2, 14.0f }, { ids::attack2, attackAtKnob (2) },
                             { ids::release2, releaseAtKnob (2) }, { ids::output2, 21.0f } }),
        // 51
        makeFactoryPreset (dual, "Drum Parallel Smash", ratioButtons (1),
                           { { ids::input, 20.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 14.73f }, { ids::dualUnit, parallelUnits },
                             { ids::era2, revA }, { ids::unitLink, 0.0f }, { ids::input2, 44.0f },
                             { ids::attack2, attackAtKnob (7) }, { ids::release2, releaseAtKnob (7) },
                             { ids::unit2Ratio2, 1.0f }, { ids::unit2Ratio3, 1.0f }, { ids::unit2Ratio4, 1.0f },
                             { ids::unitBlend, 35.0f }, { ids::output2, 2.73f } }),
        // 52
        makeFactoryPreset (dual, "Mix Bus Dual Glue", ratioButtons (1),
                           { { ids::input, 14.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 0.51f }, { ids::dualUnit, serialUnits }, { ids::era2, revD },
                             { ids::unitLink, 0.0f }, { ids::input2, 12.0f }, { ids::attack2, attackAtKnob (4) },
                             { ids::release2, releaseAtKnob (5) }, { ids::output2, 16.15f }, { ids::scHpf, 90.0f } }),
        // 53
        makeFactoryPreset (dual, "Snare Two-Stage", ratioButtons (2),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { ids::input, 18.0f }, { ids::attack, attackAtKnob (7) },
                                                 { ids::release, releaseAtKnob (6) }, { ids::era, revF },
                                                 { ids::output, 0.37f }, { ids::dualUnit, serialUnits },
                                                 { ids::era2, revD }, { ids::unitLink, 0.0f }, { ids::input2, 16.0f },
                                                 { ids::attack2, attackAtKnob (3) },
                                                 { ids::release2, releaseAtKnob (4) }, { ids::output2, 16.55f },
                                                 { ids::scHpf, 120.0f } })),
        // 54
        makeFactoryPreset (dual, "Rap Vocal Stack", ratioButtons (3),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { ids::input, 18.0f }, { ids::attack, attackAtKnob (6) },
                                                 { ids::release, releaseAtKnob (7) }, { ids::era, revA },
                                                 { ids::output, 0.26f }, { ids::dualUnit, serialUnits },
                                                 { ids::era2, revD }, { ids::unitLink, 0.0f }, { ids::input2, 16.0f },
                                                 { ids::attack2, attackAtKnob (2) },
                                                 { ids::release2, releaseAtKnob (3) }, { ids::output2, 20.13f },
                                                 { ids::scHpf, 100.0f } })),
        // 55
        makeFactoryPreset (dual, "Acoustic Dual Smooth", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { ids::input, 14.0f }, { ids::attack, attackAtKnob (1) },
                                                 { ids::release, releaseAtKnob (3) }, { ids::era, eraAE },
                                                 { ids::output, 0.6f }, { ids::dualUnit, serialUnits },
                                                 { ids::era2, eraAE }, { ids::unitLink, 0.0f }, { ids::input2, 14.0f },
                                                 { ids::attack2, attackAtKnob (4) },
                                                 { ids::release2, releaseAtKnob (5) }, { ids::output2, 15.35f },
                                                 { ids::scHpf, 120.0f } })),
        // 56
        makeFactoryPreset (dual, "Guitar Crunch Parallel", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (4),
                                               { { ids::input, 18.0f }, { ids::attack, attackAtKnob (3) },
                                                 { ids::release, releaseAtKnob (4) }, { ids::era, revF },
                                                 { ids::output, 16.72f }, { ids::dualUnit, parallelUnits },
                                                 { ids::era2, revA }, { ids::unitLink, 0.0f }, { ids::input2, 38.0f },
                                                 { ids::attack2, attackAtKnob (7) },
                                                 { ids::release2, releaseAtKnob (6) }, { ids::unitBlend, 40.0f },
                                                 { ids::output2, 2.22f } })),
        // 57
        makeFactoryPreset (dual, "Synth Pump Dual", ratioButtons (4),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { ids::input, 20.0f }, { ids::attack, attackAtKnob (6) },
                                                 { ids::release, releaseAtKnob (7) }, { ids::era, revD },
                                                 { ids::output, 0.39f }, { ids::dualUnit, serialUnits },
                                                 { ids::era2, revF }, { ids::unitLink, 0.0f }, { ids::input2, 14.0f },
                                                 { ids::attack2, attackAtKnob (3) },
                                                 { ids::release2, releaseAtKnob (2) }, { ids::output2, 17.98f } })),
        // 58
        makeFactoryPreset (dual, "Room Crush Blend", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (0),
                                               { { ids::input, 14.0f }, { ids::attack, attackAtKnob (4) },
                                                 { ids::release, releaseAtKnob (4) }, { ids::era, revD },
                                                 { ids::output, 16.95f }, { ids::dualUnit, parallelUnits },
                                                 { ids::era2, revA }, { ids::unitLink, 0.0f }, { ids::input2, 44.0f },
                                                 { ids::attack2, attackAtKnob (1) },
                                                 { ids::release2, releaseAtKnob (7) }, { ids::unitBlend, 45.0f },
                                                 { ids::output2, 2.95f } })),
        // 59
        makeFactoryPreset (dual, "Linked Era Glue", ratioButtons (1),
                           { { ids::input, 20.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, revD }, { ids::output, 14.82f }, { ids::dualUnit, serialUnits },
                             { ids::era2, eraAE } }),
        // 60
        makeFactoryPreset (vocals, "Vocal Start", ratioButtons (1),
                           { { ids::input, 23.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 11.48f }, { ids::scHpf, 80.0f } }),
        // 61
        makeFactoryPreset (vocals, "Brutal Vocal", allRatioButtons(),
                           { { ids::input, 34.0f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 8.31f }, { ids::scHpf, 100.0f } }),
        // 62
        makeFactoryPreset (drums, "Snare Smack", ratioButtons (2),
                           { { ids::input, 24.0f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revF }, { ids::output, 11.37f } }),
        // 63
        makeFactoryPreset (drums, "Kick Grab", ratioButtons (1),
                           { { ids::input, 22.0f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 11.36f } }),
        // 64
        makeFactoryPreset (guitar, "Bass Lock", ratioButtons (2),
                           { { ids::input, 22.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, revD }, { ids::output, 11.5f } }),
        // 65
        makeFactoryPreset (mixBus, "Bus Glue", ratioButtons (1),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.41f }, { ids::scHpf, 100.0f } }),
        // 66
        makeFactoryPreset (drums, "Room Crunch", allRatioButtons(),
                           { { ids::input, 40.0f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revA }, { ids::output, 2.61f } }),
        // 67
        makeFactoryPreset (subtle, "Peak Catcher", ratioButtons (4),
                           { { ids::input, 16.0f }, { ids::attack, attackAtKnob (7) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 13.47f } }),
        // 68
        makeFactoryPreset (subtle, "Gentle AE", ratioButtons (1),
                           { { ids::input, 22.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 7.1f } }),
        // 69
        makeFactoryPreset (vocals, "Rap Lead Lock", ratioButtons (2),
                           { { ids::input, 18.0f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revF }, { ids::output, 16.41f }, { ids::scHpf, 120.0f }, { ids::catchTime, 0.5f } }),
        // 70
        makeFactoryPreset (vocals, "Two-Stage Smooth", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { ids::input, 14.4f }, { ids::attack, attackAtKnob (3) },
                                                 { ids::release, releaseAtKnob (5) }, { ids::era, revD },
                                                 { ids::output, 0.69f }, { ids::dualUnit, serialUnits },
                                                 { ids::unitLink, 0.0f }, { ids::era2, eraAE }, { ids::input2, 20.5f },
                                                 { ids::attack2, attackAtKnob (1) },
                                                 { ids::release2, releaseAtKnob (3) }, { ids::output2, 12.15f } })),
        // 71
        makeFactoryPreset (vocals, "Parallel Grit", allRatioButtons(),
                           { { ids::input, 23.6f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 12.92f }, { ids::mix, 30.0f }, { ids::fetDrive, 55.0f } }),
        // 72
        makeFactoryPreset (vocals, "Backing Bed", ratioButtons (2),
                           { { ids::input, 16.3f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 14.59f }, { ids::scHpf, 150.0f }, { ids::scTilt, 2.0f } }),
        // 73
        makeFactoryPreset (drums, "Snare Crack", ratioButtons (1),
                           { { ids::input, 17.8f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revF }, { ids::output, 12.88f } }),
        // 74
        makeFactoryPreset (drums, "Snare Fat", ratioButtons (2),
                           { { ids::input, 13.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 15.57f }, { ids::fetDrive, 50.0f } }),
        // 75
        makeFactoryPreset (drums, "Overheads Tame", ratioButtons (1),
                           { { ids::input, 11.0f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 17.25f }, { ids::scHpf, 150.0f } }),
        // 76
        makeFactoryPreset (drums, "NY Parallel", allRatioButtons(),
                           { { ids::input, 23.7f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (7) },
                             { ids::era, revA }, { ids::output, 13.65f }, { ids::mix, 35.0f } }),
        // 77
        makeFactoryPreset (drums, "Toms Sustain", ratioButtons (2),
                           { { ids::input, 17.1f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 14.5f } }),
        // 78
        makeFactoryPreset (guitar, "Growl", ratioButtons (2),
                           { { ids::input, 16.3f }, { ids::attack, attackAtKnob (5) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revA }, { ids::output, 14.58f }, { ids::fetDrive, 60.0f }, { ids::xfmrDrive, 50.0f } }),
        // 79
        makeFactoryPreset (guitar, "Picked Clarity", ratioButtons (1),
                           { { ids::input, 18.4f }, { ids::attack, attackAtKnob (3) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revF }, { ids::output, 13.03f } }),
        // 80
        makeFactoryPreset (guitar, "Clean Funk Squash", ratioButtons (3),
                           { { ids::input, 18.7f }, { ids::attack, attackAtKnob (6) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revD }, { ids::output, 16.0f } }),
        // 81
        makeFactoryPreset (guitar, "Acoustic Polish", ratioButtons (1),
                           { { ids::input, 17.7f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 12.56f }, { ids::scHpf, 120.0f } }),
        // 82
        makeFactoryPreset (guitar, "Lead Sustain", ratioButtons (4),
                           { { ids::input, 15.7f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, revA }, { ids::output, 16.04f } }),
        // 83
        makeFactoryPreset (mixBus, "Mix Kiss", ratioButtons (1),
                           { { ids::input, 12.9f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, eraAE }, { ids::output, 13.46f }, { ids::scHpf, 60.0f } }),
        // 84
        makeFactoryPreset (mixBus, "Mid Focus", ratioButtons (1),
                           { { ids::input, 13.1f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, 13.84f }, { ids::stereoMode, midSide } }),
        // 85
        makeFactoryPreset (mixBus, "Parallel Bus Push", allRatioButtons(),
                           { { ids::input, 20.8f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (6) },
                             { ids::era, revA }, { ids::output, 13.4f }, { ids::mix, 25.0f } }),
        // 86
        makeFactoryPreset (keys, "Piano Even", ratioButtons (1),
                           { { ids::input, 16.9f }, { ids::attack, attackAtKnob (2) }, { ids::release, releaseAtKnob (3) },
                             { ids::era, eraAE }, { ids::output, 13.17f } }),
        // 87
        makeFactoryPreset (subtle, "Iron Only", ratioButtons (0),
                           { { ids::input, 24.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, revF }, { ids::output, 1.48f }, { ids::xfmrDrive, 60.0f }, { ids::colorOnly, 1.0f } }),
        // 88
        makeFactoryPreset (subtle, "Rev A Warmth", ratioButtons (0),
                           { { ids::input, 24.0f }, { ids::attack, attackAtKnob (1) }, { ids::release, releaseAtKnob (4) },
                             { ids::era, revA }, { ids::output, -2.53f }, { ids::fetDrive, 60.0f }, { ids::colorOnly, 1.0f } }),
        // 89
        makeFactoryPreset (vocals, "Podcast Voice", ratioButtons (2),
                           { { ids::input, 16.2f }, { ids::attack, attackAtKnob (4) }, { ids::release, releaseAtKnob (5) },
                             { ids::era, revD }, { ids::output, -0.2f }, { ids::scHpf, 100.0f }, { ids::autoGain, 1.0f },
                             { ids::catchTime, 0.5f } }),
    };
}
} // namespace tarvo
