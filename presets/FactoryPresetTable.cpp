#include "presets/FactoryPresetTable.h"

#include "presets/PresetValueLists.h"

namespace tarvo
{
namespace
{
const char* const drums = "Drums";
const char* const vocals = "Vocals";
const char* const keys = "Keys";
const char* const guitar = "Guitar";
const char* const mixBus = "Mix Bus";
const char* const hard = "Hard";
const char* const subtle = "Subtle";
const char* const stereo = "Stereo";
const char* const dual = "Dual";

// Choice indices of "era" / "era2", "dualUnit" and "stereoMode".
constexpr float revA = 0.0f, revD = 1.0f, revF = 2.0f, eraAE = 3.0f;
constexpr float serialUnits = 1.0f, parallelUnits = 2.0f;
constexpr float dualMono = 1.0f, midSide = 2.0f;
} // namespace

// Each record: category, name, the lit main ratio buttons, then (after a unit-2 or R/S button set
// where there is one) input in dB, attack and release as knob positions 1..7 (1 slowest), era,
// output in dB, and whatever else differs from the defaults. The order is fixed: a record's
// position is its preset index and its host program number minus one, so new presets go at the end.
std::vector<FactoryPreset> buildFactoryPresetTable()
{
    return {
        // 0
        makeFactoryPreset (drums, "Kick Parallel Smack", ratioButtons (3),
                           { { "input", 40.0f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (7) },
                             { "era", revD }, { "output", 11.72f }, { "mix", 45.0f } }),
        // 1
        makeFactoryPreset (drums, "Hi-Hat Control", ratioButtons (1),
                           { { "input", 21.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (6) },
                             { "era", eraAE }, { "output", 11.31f }, { "scHpf", 300.0f } }),
        // 2
        makeFactoryPreset (drums, "Room All Buttons", allRatioButtons(),
                           { { "input", 38.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (7) },
                             { "era", revD }, { "output", 4.27f } }),
        // 3
        makeFactoryPreset (drums, "Room Crush Parallel", allRatioButtons(),
                           { { "input", 46.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (7) },
                             { "era", revA }, { "output", 6.78f }, { "mix", 40.0f } }),
        // 4
        makeFactoryPreset (drums, "Drum Bus Snap", ratioButtons (1),
                           { { "input", 23.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 9.82f }, { "scHpf", 90.0f }, { "catch", 0.5f } }),
        // 5
        makeFactoryPreset (drums, "Nuke Layer", ratioButtons (1),
                           { { "input", 30.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 9.56f }, { "nukeBlend", 50.0f } }),
        // 6
        makeFactoryPreset (vocals, "Vocal Leveller", ratioButtons (1),
                           { { "input", 19.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.74f } }),
        // 7
        makeFactoryPreset (vocals, "Rev A Lead Grit", ratioButtons (1),
                           { { "input", 21.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (7) },
                             { "era", revA }, { "output", 10.77f }, { "fetDrive", 45.0f }, { "xfmrDrive", 40.0f } }),
        // 8
        makeFactoryPreset (vocals, "Pop Lead Smooth", ratioButtons (1),
                           { { "input", 23.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 9.89f }, { "scHpf", 80.0f } }),
        // 9
        makeFactoryPreset (vocals, "Rap Upfront", ratioButtons (2),
                           { { "input", 19.0f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 13.31f }, { "fetDrive", 45.0f }, { "scHpf", 100.0f } }),
        // 10
        makeFactoryPreset (vocals, "Rock Scream Control", ratioButtons (3),
                           { { "input", 23.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (5) },
                             { "era", revF }, { "output", 12.76f }, { "scHpf", 120.0f } }),
        // 11
        makeFactoryPreset (vocals, "Ballad Gentle", ratioButtons (1),
                           { { "input", 23.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (3) },
                             { "era", eraAE }, { "output", 9.36f } }),
        // 12
        makeFactoryPreset (vocals, "Backing Tuck", ratioButtons (2),
                           { { "input", 19.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.55f }, { "scHpf", 150.0f } }),
        // 13
        makeFactoryPreset (vocals, "Parallel Air", ratioButtons (4),
                           { { "input", 40.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (7) },
                             { "era", revF }, { "output", 11.84f }, { "scHpf", 150.0f }, { "mix", 35.0f } }),
        // 14
        makeFactoryPreset (keys, "Synth Lead Presence", ratioButtons (1),
                           { { "input", 18.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.83f }, { "fetDrive", 45.0f }, { "xfmrDrive", 45.0f } }),
        // 15
        makeFactoryPreset (vocals, "Lead Vocal Bite", ratioButtons (2),
                           { { "input", 18.0f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (6) },
                             { "era", revF }, { "output", 13.72f }, { "fetDrive", 50.0f } }),
        // 16
        makeFactoryPreset (keys, "Supersaw Tamer", ratioButtons (1),
                           { { "input", 22.0f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (5) },
                             { "era", eraAE }, { "output", 10.55f }, { "catch", 0.8f } }),
        // 17
        makeFactoryPreset (keys, "Pluck Sustain", ratioButtons (3),
                           { { "input", 25.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (4) },
                             { "era", revF }, { "output", 12.28f } }),
        // 18
        makeFactoryPreset (keys, "Pad Breathe", ratioButtons (4),
                           { { "input", 23.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (3) },
                             { "era", revF }, { "output", 12.0f } }),
        // 19
        makeFactoryPreset (keys, "Arp Tamer", ratioButtons (2),
                           { { "input", 18.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.76f }, { "catch", 0.8f } }),
        // 20
        makeFactoryPreset (keys, "Piano Natural", ratioButtons (1),
                           { { "input", 21.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (3) },
                             { "era", eraAE }, { "output", 11.56f }, { "mix", 80.0f } }),
        // 21
        makeFactoryPreset (guitar, "Electric Clean Sustain", ratioButtons (2),
                           { { "input", 22.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (2) },
                             { "era", revF }, { "output", 12.92f } }),
        // 22
        makeFactoryPreset (guitar, "Electric Crunch Tame", ratioButtons (1),
                           { { "input", 18.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.83f }, { "xfmrDrive", 45.0f } }),
        // 23
        makeFactoryPreset (guitar, "Bass DI Steady", ratioButtons (1),
                           { { "input", 18.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (3) },
                             { "era", revD }, { "output", 13.81f }, { "scHpf", 60.0f } }),
        // 24
        makeFactoryPreset (guitar, "Bass All Buttons Growl", allRatioButtons(),
                           { { "input", 36.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 6.53f }, { "fetDrive", 60.0f }, { "xfmrDrive", 65.0f } }),
        // 25
        makeFactoryPreset (guitar, "Bass Sub Control", ratioButtons (1),
                           { { "input", 21.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (3) },
                             { "era", revD }, { "output", 11.47f }, { "catch", 1.5f } }),
        // 26
        makeFactoryPreset (mixBus, "Mix Glue", ratioButtons (1),
                           { { "input", 21.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 7.66f }, { "scHpf", 100.0f } }),
        // 27
        makeFactoryPreset (mixBus, "New York Parallel", allRatioButtons(),
                           { { "input", 44.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (7) },
                             { "era", revD }, { "output", 3.59f }, { "mix", 30.0f } }),
        // 28
        makeFactoryPreset (mixBus, "Rear Bus Crush", allRatioButtons(),
                           { { "input", 46.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (7) },
                             { "era", revD }, { "output", 7.64f }, { "mix", 25.0f } }),
        // 29
        makeFactoryPreset (mixBus, "Parallel Dual Era", ratioButtons (2),
                           { { "input", 16.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.29f }, { "dualUnit", parallelUnits },
                             { "era2", revA }, { "unitBlend", 50.0f } }),
        // 30
        makeFactoryPreset (mixBus, "Dry Blend Glue", ratioButtons (1),
                           { { "input", 32.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 2.47f }, { "dryGain", -3.0f } }),
        // 31
        makeFactoryPreset (hard, "All Buttons Distort", allRatioButtons(),
                           { { "input", 44.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (7) },
                             { "era", revA }, { "output", 5.01f }, { "fetDrive", 80.0f } }),
        // 32
        makeFactoryPreset (hard, "Pump Machine", ratioButtons (4),
                           { { "input", 42.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (7) },
                             { "era", revF }, { "output", 8.55f } }),
        // 33
        makeFactoryPreset (hard, "Lo-Fi Squash", allRatioButtons(),
                           { { "input", 46.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (7) },
                             { "era", revA }, { "output", 2.26f }, { "fetDrive", 80.0f }, { "xfmrDrive", 80.0f },
                             { "scHpf", 300.0f }, { "mix", 70.0f } }),
        // 34
        makeFactoryPreset (hard, "Radio Voice", allRatioButtons(),
                           { { "input", 40.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 7.14f }, { "scHpf", 400.0f }, { "xfmrDrive", 70.0f } }),
        // 35
        makeFactoryPreset (hard, "Nuke It", ratioButtons (4),
                           { { "input", 38.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (7) },
                             { "era", revD }, { "output", 4.28f }, { "nukeBlend", 100.0f } }),
        // 36
        makeFactoryPreset (hard, "Serial Destroyer", ratioButtons (3),
                           { { "input", 38.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 16.65f }, { "dualUnit", serialUnits }, { "era2", revF } }),
        // 37
        makeFactoryPreset (subtle, "Color Only", ratioButtons (1),
                           { { "input", 24.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (4) },
                             { "era", revA }, { "output", 8.73f }, { "colorOnly", 1.0f }, { "fetDrive", 60.0f },
                             { "xfmrDrive", 60.0f }, { "noise", 1.0f } }),
        // 38
        makeFactoryPreset (subtle, "Vintage Warmth", ratioButtons (1),
                           { { "input", 24.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 4.7f }, { "colorOnly", 1.0f }, { "xfmrDrive", 50.0f } }),
        // 39
        makeFactoryPreset (subtle, "Barely There", ratioButtons (1),
                           { { "input", 16.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (3) },
                             { "era", eraAE }, { "output", 13.31f } }),
        // 40
        makeFactoryPreset (subtle, "Transparent Peak Catch", ratioButtons (1),
                           { { "input", 15.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (5) },
                             { "era", eraAE }, { "output", 14.33f }, { "catch", 2.0f } }),
        // 41
        makeFactoryPreset (subtle, "Soft Glue", ratioButtons (1),
                           { { "input", 15.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", revD }, { "output", 14.91f }, { "mix", 70.0f } }),
        // 42
        makeFactoryPreset (subtle, "Parallel Whisper", ratioButtons (1),
                           { { "input", 30.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 14.44f }, { "mix", 20.0f } }),
        // 43
        makeFactoryPreset (stereo, "M/S Bus Glue", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (2),
                                               { { "input", 21.0f }, { "attack", attackAtKnob (1) },
                                                 { "release", releaseAtKnob (4) }, { "era", eraAE },
                                                 { "output", 6.01f }, { "scHpf", 100.0f },
                                                 { "stereoMode", midSide }, { "stereoSplit", 1.0f },
                                                 { "sideInput", 24.0f }, { "sideAttack", attackAtKnob (3) },
                                                 { "sideRelease", releaseAtKnob (5) }, { "sideOutput", 7.11f } })),
        // 44
        makeFactoryPreset (stereo, "Vocal Center Focus", ratioButtons (2),
                           concatPresetValues (sideRatioButtons (1),
                                               { { "input", 21.0f }, { "attack", attackAtKnob (5) },
                                                 { "release", releaseAtKnob (6) }, { "era", revD },
                                                 { "output", 11.06f }, { "fetDrive", 45.0f },
                                                 { "stereoMode", midSide }, { "stereoSplit", 1.0f },
                                                 { "sideInput", 14.0f }, { "sideAttack", attackAtKnob (3) },
                                                 { "sideRelease", releaseAtKnob (4) }, { "sideOutput", 13.76f } })),
        // 45
        makeFactoryPreset (stereo, "Wide Sides Lift", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (4),
                                               { { "input", 16.0f }, { "attack", attackAtKnob (3) },
                                                 { "release", releaseAtKnob (3) }, { "era", eraAE },
                                                 { "output", 11.42f }, { "stereoMode", midSide },
                                                 { "stereoSplit", 1.0f }, { "sideInput", 38.0f },
                                                 { "sideAttack", attackAtKnob (6) },
                                                 { "sideRelease", releaseAtKnob (7) }, { "sideMix", 50.0f },
                                                 { "sideOutput", 11.82f } })),
        // 46
        makeFactoryPreset (stereo, "Overheads L/R Tame", ratioButtons (2),
                           concatPresetValues (sideRatioButtons (1),
                                               { { "input", 23.0f }, { "attack", attackAtKnob (6) },
                                                 { "release", releaseAtKnob (6) }, { "era", eraAE },
                                                 { "output", 10.77f }, { "scHpf", 200.0f },
                                                 { "stereoMode", dualMono }, { "stereoSplit", 1.0f },
                                                 { "sideInput", 19.0f }, { "sideAttack", attackAtKnob (4) },
                                                 { "sideRelease", releaseAtKnob (5) }, { "sideOutput", 10.07f } })),
        // 47
        makeFactoryPreset (stereo, "Room Wide Crush", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (0),
                                               { { "input", 24.0f }, { "attack", attackAtKnob (3) },
                                                 { "release", releaseAtKnob (5) }, { "era", revD },
                                                 { "output", 9.66f }, { "stereoMode", midSide },
                                                 { "stereoSplit", 1.0f }, { "sideInput", 44.0f },
                                                 { "sideAttack", attackAtKnob (7) },
                                                 { "sideRelease", releaseAtKnob (7) }, { "sideMix", 45.0f },
                                                 { "sideOutput", 8.36f } })),
        // 48
        makeFactoryPreset (stereo, "Side Peak Control", ratioButtons (1),
                           concatPresetValues (sideRatioButtons (3),
                                               { { "input", 15.0f }, { "attack", attackAtKnob (2) },
                                                 { "release", releaseAtKnob (4) }, { "era", eraAE },
                                                 { "output", 11.73f }, { "stereoMode", midSide },
                                                 { "stereoSplit", 1.0f }, { "sideInput", 28.0f },
                                                 { "sideAttack", attackAtKnob (7) },
                                                 { "sideRelease", releaseAtKnob (5) }, { "sideOutput", 11.73f } })),
        // 49
        makeFactoryPreset (dual, "Vocal Two-Stage", ratioButtons (1),
                           { { "input", 16.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 0.74f }, { "dualUnit", serialUnits }, { "era2", eraAE },
                             { "unitLink", 0.0f }, { "input2", 16.0f }, { "attack2", attackAtKnob (2) },
                             { "release2", releaseAtKnob (3) }, { "output2", 15.77f }, { "scHpf", 100.0f } }),
        // 50
        makeFactoryPreset (dual, "Bass Series Glue", ratioButtons (2),
                           { { "input", 16.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (5) },
                             { "era", revA }, { "output", -0.45f }, { "dualUnit", serialUnits }, { "era2", revD },
                             { "unitLink", 0.0f }, { "input2", 14.0f }, { "attack2", attackAtKnob (2) },
                             { "release2", releaseAtKnob (2) }, { "output2", 21.0f } }),
        // 51
        makeFactoryPreset (dual, "Drum Parallel Smash", ratioButtons (1),
                           { { "input", 20.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 14.73f }, { "dualUnit", parallelUnits },
                             { "era2", revA }, { "unitLink", 0.0f }, { "input2", 44.0f },
                             { "attack2", attackAtKnob (7) }, { "release2", releaseAtKnob (7) },
                             { "unit2Ratio2", 1.0f }, { "unit2Ratio3", 1.0f }, { "unit2Ratio4", 1.0f },
                             { "unitBlend", 35.0f }, { "output2", 2.73f } }),
        // 52
        makeFactoryPreset (dual, "Mix Bus Dual Glue", ratioButtons (1),
                           { { "input", 14.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 0.51f }, { "dualUnit", serialUnits }, { "era2", revD },
                             { "unitLink", 0.0f }, { "input2", 12.0f }, { "attack2", attackAtKnob (4) },
                             { "release2", releaseAtKnob (5) }, { "output2", 16.15f }, { "scHpf", 90.0f } }),
        // 53
        makeFactoryPreset (dual, "Snare Two-Stage", ratioButtons (2),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { "input", 18.0f }, { "attack", attackAtKnob (7) },
                                                 { "release", releaseAtKnob (6) }, { "era", revF },
                                                 { "output", 0.37f }, { "dualUnit", serialUnits },
                                                 { "era2", revD }, { "unitLink", 0.0f }, { "input2", 16.0f },
                                                 { "attack2", attackAtKnob (3) },
                                                 { "release2", releaseAtKnob (4) }, { "output2", 16.55f },
                                                 { "scHpf", 120.0f } })),
        // 54
        makeFactoryPreset (dual, "Rap Vocal Stack", ratioButtons (3),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { "input", 18.0f }, { "attack", attackAtKnob (6) },
                                                 { "release", releaseAtKnob (7) }, { "era", revA },
                                                 { "output", 0.26f }, { "dualUnit", serialUnits },
                                                 { "era2", revD }, { "unitLink", 0.0f }, { "input2", 16.0f },
                                                 { "attack2", attackAtKnob (2) },
                                                 { "release2", releaseAtKnob (3) }, { "output2", 20.13f },
                                                 { "scHpf", 100.0f } })),
        // 55
        makeFactoryPreset (dual, "Acoustic Dual Smooth", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { "input", 14.0f }, { "attack", attackAtKnob (1) },
                                                 { "release", releaseAtKnob (3) }, { "era", eraAE },
                                                 { "output", 0.6f }, { "dualUnit", serialUnits },
                                                 { "era2", eraAE }, { "unitLink", 0.0f }, { "input2", 14.0f },
                                                 { "attack2", attackAtKnob (4) },
                                                 { "release2", releaseAtKnob (5) }, { "output2", 15.35f },
                                                 { "scHpf", 120.0f } })),
        // 56
        makeFactoryPreset (dual, "Guitar Crunch Parallel", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (4),
                                               { { "input", 18.0f }, { "attack", attackAtKnob (3) },
                                                 { "release", releaseAtKnob (4) }, { "era", revF },
                                                 { "output", 16.72f }, { "dualUnit", parallelUnits },
                                                 { "era2", revA }, { "unitLink", 0.0f }, { "input2", 38.0f },
                                                 { "attack2", attackAtKnob (7) },
                                                 { "release2", releaseAtKnob (6) }, { "unitBlend", 40.0f },
                                                 { "output2", 2.22f } })),
        // 57
        makeFactoryPreset (dual, "Synth Pump Dual", ratioButtons (4),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { "input", 20.0f }, { "attack", attackAtKnob (6) },
                                                 { "release", releaseAtKnob (7) }, { "era", revD },
                                                 { "output", 0.39f }, { "dualUnit", serialUnits },
                                                 { "era2", revF }, { "unitLink", 0.0f }, { "input2", 14.0f },
                                                 { "attack2", attackAtKnob (3) },
                                                 { "release2", releaseAtKnob (2) }, { "output2", 17.98f } })),
        // 58
        makeFactoryPreset (dual, "Room Crush Blend", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (0),
                                               { { "input", 14.0f }, { "attack", attackAtKnob (4) },
                                                 { "release", releaseAtKnob (4) }, { "era", revD },
                                                 { "output", 16.95f }, { "dualUnit", parallelUnits },
                                                 { "era2", revA }, { "unitLink", 0.0f }, { "input2", 44.0f },
                                                 { "attack2", attackAtKnob (1) },
                                                 { "release2", releaseAtKnob (7) }, { "unitBlend", 45.0f },
                                                 { "output2", 2.95f } })),
        // 59
        makeFactoryPreset (dual, "Linked Era Glue", ratioButtons (1),
                           { { "input", 20.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (4) },
                             { "era", revD }, { "output", 14.82f }, { "dualUnit", serialUnits },
                             { "era2", eraAE } }),
        // 60
        makeFactoryPreset (vocals, "Vocal Start", ratioButtons (1),
                           { { "input", 23.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 11.48f }, { "scHpf", 80.0f } }),
        // 61
        makeFactoryPreset (vocals, "Brutal Vocal", allRatioButtons(),
                           { { "input", 34.0f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 8.31f }, { "scHpf", 100.0f } }),
        // 62
        makeFactoryPreset (drums, "Snare Smack", ratioButtons (2),
                           { { "input", 24.0f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (6) },
                             { "era", revF }, { "output", 11.37f } }),
        // 63
        makeFactoryPreset (drums, "Kick Grab", ratioButtons (1),
                           { { "input", 22.0f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 11.36f } }),
        // 64
        makeFactoryPreset (guitar, "Bass Lock", ratioButtons (2),
                           { { "input", 22.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (3) },
                             { "era", revD }, { "output", 11.5f } }),
        // 65
        makeFactoryPreset (mixBus, "Bus Glue", ratioButtons (1),
                           { { "input", 18.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.41f }, { "scHpf", 100.0f } }),
        // 66
        makeFactoryPreset (drums, "Room Crunch", allRatioButtons(),
                           { { "input", 40.0f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (7) },
                             { "era", revA }, { "output", 2.61f } }),
        // 67
        makeFactoryPreset (subtle, "Peak Catcher", ratioButtons (4),
                           { { "input", 16.0f }, { "attack", attackAtKnob (7) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 13.47f } }),
        // 68
        makeFactoryPreset (subtle, "Gentle AE", ratioButtons (1),
                           { { "input", 22.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 7.1f } }),
        // 69
        makeFactoryPreset (vocals, "Rap Lead Lock", ratioButtons (2),
                           { { "input", 18.0f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (6) },
                             { "era", revF }, { "output", 16.41f }, { "scHpf", 120.0f }, { "catch", 0.5f } }),
        // 70
        makeFactoryPreset (vocals, "Two-Stage Smooth", ratioButtons (1),
                           concatPresetValues (unit2RatioButtons (1),
                                               { { "input", 14.4f }, { "attack", attackAtKnob (3) },
                                                 { "release", releaseAtKnob (5) }, { "era", revD },
                                                 { "output", 0.69f }, { "dualUnit", serialUnits },
                                                 { "unitLink", 0.0f }, { "era2", eraAE }, { "input2", 20.5f },
                                                 { "attack2", attackAtKnob (1) },
                                                 { "release2", releaseAtKnob (3) }, { "output2", 12.15f } })),
        // 71
        makeFactoryPreset (vocals, "Parallel Grit", allRatioButtons(),
                           { { "input", 23.6f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 12.92f }, { "mix", 30.0f }, { "fetDrive", 55.0f } }),
        // 72
        makeFactoryPreset (vocals, "Backing Bed", ratioButtons (2),
                           { { "input", 16.3f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 14.59f }, { "scHpf", 150.0f }, { "scTilt", 2.0f } }),
        // 73
        makeFactoryPreset (drums, "Snare Crack", ratioButtons (1),
                           { { "input", 17.8f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (7) },
                             { "era", revF }, { "output", 12.88f } }),
        // 74
        makeFactoryPreset (drums, "Snare Fat", ratioButtons (2),
                           { { "input", 13.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 15.57f }, { "fetDrive", 50.0f } }),
        // 75
        makeFactoryPreset (drums, "Overheads Tame", ratioButtons (1),
                           { { "input", 11.0f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 17.25f }, { "scHpf", 150.0f } }),
        // 76
        makeFactoryPreset (drums, "NY Parallel", allRatioButtons(),
                           { { "input", 23.7f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (7) },
                             { "era", revA }, { "output", 13.65f }, { "mix", 35.0f } }),
        // 77
        makeFactoryPreset (drums, "Toms Sustain", ratioButtons (2),
                           { { "input", 17.1f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 14.5f } }),
        // 78
        makeFactoryPreset (guitar, "Growl", ratioButtons (2),
                           { { "input", 16.3f }, { "attack", attackAtKnob (5) }, { "release", releaseAtKnob (5) },
                             { "era", revA }, { "output", 14.58f }, { "fetDrive", 60.0f }, { "xfmrDrive", 50.0f } }),
        // 79
        makeFactoryPreset (guitar, "Picked Clarity", ratioButtons (1),
                           { { "input", 18.4f }, { "attack", attackAtKnob (3) }, { "release", releaseAtKnob (5) },
                             { "era", revF }, { "output", 13.03f } }),
        // 80
        makeFactoryPreset (guitar, "Clean Funk Squash", ratioButtons (3),
                           { { "input", 18.7f }, { "attack", attackAtKnob (6) }, { "release", releaseAtKnob (6) },
                             { "era", revD }, { "output", 16.0f } }),
        // 81
        makeFactoryPreset (guitar, "Acoustic Polish", ratioButtons (1),
                           { { "input", 17.7f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 12.56f }, { "scHpf", 120.0f } }),
        // 82
        makeFactoryPreset (guitar, "Lead Sustain", ratioButtons (4),
                           { { "input", 15.7f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (3) },
                             { "era", revA }, { "output", 16.04f } }),
        // 83
        makeFactoryPreset (mixBus, "Mix Kiss", ratioButtons (1),
                           { { "input", 12.9f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", eraAE }, { "output", 13.46f }, { "scHpf", 60.0f } }),
        // 84
        makeFactoryPreset (mixBus, "Mid Focus", ratioButtons (1),
                           { { "input", 13.1f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", 13.84f }, { "stereoMode", midSide } }),
        // 85
        makeFactoryPreset (mixBus, "Parallel Bus Push", allRatioButtons(),
                           { { "input", 20.8f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (6) },
                             { "era", revA }, { "output", 13.4f }, { "mix", 25.0f } }),
        // 86
        makeFactoryPreset (keys, "Piano Even", ratioButtons (1),
                           { { "input", 16.9f }, { "attack", attackAtKnob (2) }, { "release", releaseAtKnob (3) },
                             { "era", eraAE }, { "output", 13.17f } }),
        // 87
        makeFactoryPreset (subtle, "Iron Only", ratioButtons (0),
                           { { "input", 24.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", revF }, { "output", 1.48f }, { "xfmrDrive", 60.0f }, { "colorOnly", 1.0f } }),
        // 88
        makeFactoryPreset (subtle, "Rev A Warmth", ratioButtons (0),
                           { { "input", 24.0f }, { "attack", attackAtKnob (1) }, { "release", releaseAtKnob (4) },
                             { "era", revA }, { "output", -2.53f }, { "fetDrive", 60.0f }, { "colorOnly", 1.0f } }),
        // 89
        makeFactoryPreset (vocals, "Podcast Voice", ratioButtons (2),
                           { { "input", 16.2f }, { "attack", attackAtKnob (4) }, { "release", releaseAtKnob (5) },
                             { "era", revD }, { "output", -0.2f }, { "scHpf", 100.0f }, { "autoGain", 1.0f },
                             { "catch", 0.5f } }),
    };
}
} // namespace tarvo
