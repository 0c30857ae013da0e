#pragma once

#include "engine/UnitSerials.h"

#include <cstdint>

namespace tarvo
{
// Settings of one modelled unit role. Plain data, copied by value into the engine every block.
struct UnitSettings
{
    float attackUs = 250.0f;       // microseconds
    float releaseMs = 300.0f;      // milliseconds
    int32_t ratioMask = 1;         // bit i set when ratio button i + 1 is pressed; 15 = all four
    int32_t era = 1;               // 0 Rev A, 1 Rev D/LN, 2 Rev F, 3 AE
    float fetDrive = 0.3f;         // 0..1
    float xfmrDrive = 0.3f;        // 0..1
    float headroomDbfs = -18.0f;
    bool headroomAuto = false;     // headroom follows the era's default
    bool colorOnly = false;        // colour stages without gain reduction
    float scHpfHz = 0.0f;          // side-chain high-pass, 0 = off
    int32_t scHpfSlope = 1;        // 0, 1, 2 = 6, 12, 24 dB/oct
    float scTiltDb = 0.0f;
    bool dualMono = false;         // the engine derives it from the stereo mode
    float link = 1.0f;             // stereo link 0..1
    int32_t tolerance = 0;         // 0 Off, 1 Light, 2 Vintage
    int32_t serial = unitSerials::lightDrift; // serial number of the modelled unit
    float punch = 0.0f;            // 0..1
    int32_t voicing = 5;           // model generation 1..5
};

// Everything the engine needs of the parameters, filled by the processor once per block on the
// audio thread. No pointers, so it can be copied freely.
struct EngineSettings
{
    UnitSettings main;                  // unit 1 (both channels, or the first channel when split)
    float inputDb = 28.0f;              // levels in dB; defaults as the parameters'
    float outputDb = 12.6f;
    int32_t oversampling = 1;           // live: 0..2 = 1x, 2x, 4x
    int32_t renderOversampling = 0;     // offline: 0 Same, 1..3 = 2x, 4x, 8x
    bool tracking = false;              // low-latency tracking mode
    bool noise = false;
    int32_t stereoMode = 0;             // 0 Link, 1 Dual Mono, 2 M-S
    bool externalSidechain = false;
    bool sidechainListen = false;
    float nukeBlend = 0.0f;             // 0..1
    float mix = 1.0f;                   // 0..1
    bool autoGain = false;
    int32_t dualUnit = 0;               // 0 Off, 1 Serial, 2 Parallel
    int32_t era2 = 2;
    float unitBlend = 0.5f;             // 0..1
    float catchMs = 0.0f;               // lookahead, 0 = off
    float slotTrimDb = 0.0f;
    float dryGainDb = -48.0f;           // -48 = off
    bool delta = false;
    bool unitsLinked = true;
    bool unit2On = true;
    float input2Db = 28.0f;
    float output2Db = 0.0f;
    UnitSettings unit2;                 // only attack, release, ratio buttons and SC HPF are filled
    bool stereoSplit = false;
    UnitSettings side;                  // unit 1 for the second channel (R or Side)
    float sideInputDb = 28.0f;
    float sideOutputDb = 12.6f;
    float sideMix = 1.0f;
    UnitSettings side2;                 // unit 2 for the second channel
    float side2InputDb = 28.0f;
    float side2OutputDb = 0.0f;
};
} // namespace tarvo
