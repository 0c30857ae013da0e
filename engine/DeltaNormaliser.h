#pragma once

// Delta listen plays what the strips removed: dry minus the wet signal with the wet path's static
// gains divided out. Those gains depend on the routing actually in use, so the normaliser follows
// it; with no gain reduction the delta is then close to silence in every routing.

#include "engine/Routing.h"

namespace tarvo
{
// Current values of the gains on the wet path (linear), named as in the sample core.
struct WetPathGains
{
    float input = 1.0f;          // input drive
    float output = 1.0f;         // K: unit 1 (and linked unit 2) output
    float unit2Output = 1.0f;    // D: unit 2 output when unlinked
    float unit2Input = 1.0f;     // J: unit 2 input relative to unit 1
    float unitBlend = 0.0f;      // e: parallel blend
    float nukeBlend = 0.0f;      // I
    float sideInput = 1.0f;      // H: split second channel's input relative to the first's
    float sideOutput = 1.0f;     // G
    float sideUnit2Input = 1.0f; // Fs
    float sideUnit2Output = 1.0f;// E
};

struct DeltaNormalisers
{
    float first = 1.0f;    // channel 0, or mid
    float second = 1.0f;   // channel 1, or side; equal to first unless the stereo image is split
};

DeltaNormalisers deltaNormalisers (const Routing& routing, const WetPathGains& g, bool splitOutput) noexcept;
} // namespace tarvo
