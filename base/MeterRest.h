#pragma once

// The levels below which every live part of the editor stands at rest: the VU needle still on its
// left stop or at 0 VU of gain reduction, the signal lamp dark, the PEAK lamp out. The meters read
// anything below them as rest, and the audio thread wakes the editor only for a block above one of
// them (processor/BlockProcessing.cpp), so the two cannot drift apart.
namespace tarvo
{
// Output RMS, linear (-60 dBFS): above it a lit VU needle trembles. Its left stop lies higher,
// at -44 dBFS or more (-20 VU over the lowest headroom reference, -24 dBFS), and the signal lamp
// starts to glow at -36 dBFS.
inline constexpr float restOutputRms = 0.001f;
// Gain reduction of either unit, positive dB: the VU and its peak needle read less as none.
inline constexpr float restGainReductionDb = 0.01f;
// Output peak, linear: a sample beyond full scale lights the PEAK lamp.
inline constexpr float peakLampLevel = 1.0f;
} // namespace tarvo
