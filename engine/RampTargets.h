#pragma once

#include "engine/EngineSettings.h"

namespace tarvo
{
// Where the engine's gain and blend ramps head for one snapshot (linear gains, blends 0..1).
struct RampTargets
{
    float inputGain;            // input drive, with the era's input offset
    float outputGain;
    float mix;
    float dryGain;              // 0 = off
    float delta;                // 0 or 1
    float nukeBlend;
    float sideInputGain;        // second channel's input relative to the first's
    float sideOutputGain;
    float sideMix;
    float sideUnit2InputGain;   // relative to the second channel's unit 1
    float sideUnit2OutputGain;
    float unitBlend;
    float unit2InputGain;       // relative to unit 1
    float unit2OutputGain;
    float slotTrimGain;
};

RampTargets rampTargetsFor (const EngineSettings& s) noexcept;

// Amplitude of the modelled hiss (0 when off): the era's noise floor, scaled for the filtered
// uniform source.
float hissLevelFor (const EngineSettings& s) noexcept;
} // namespace tarvo
