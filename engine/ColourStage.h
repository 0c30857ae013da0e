#pragma once

// The modelled signal chain after the gain path: input coupling, input transformer, FET gain
// element with its gain-dependent distortion, biased output stage with its clipper, output level,
// output nonlinearity, output coupling, low-pass and presence. Two lanes at once in four-wide
// vectors. Audio thread; no allocation, no library calls.

namespace tarvo
{
struct UnitModel;

// 3 k W^2 = 1 at the turning point of the output cubic W - k W^3 (k = 0.042); beyond it the
// curve would fold back, so the level holds there instead.
inline constexpr float kOutputCubicAmount = 0.042f;
inline constexpr float kOutputCubicTurn = 2.81718085f;
static_assert (3.0f * kOutputCubicAmount * kOutputCubicTurn * kOutputCubicTurn > 0.99999f
               && 3.0f * kOutputCubicAmount * kOutputCubicTurn * kOutputCubicTurn < 1.00001f);

// One model on both of its lanes, lane gains g0 and g1, one output gain; colourFactor scales the
// output stage's input (the colour-only level, else 1).
void colourStage (UnitModel& model, float& left, float& right, float g0, float g1, float outputGain,
                  float colourFactor) noexcept;

// Two models on one lane each, with the first model's pair coefficients and states.
void colourStagePair (UnitModel& first, float& left, float& right, float gainA, float gainB,
                      float outputGainA, float outputGainB, float factorA, float factorB) noexcept;

// Colour without gain reduction: unity lane gains, output level following the reduction the
// unit would have applied (its 0.5 s power average, smoothed over 50 ms).
void colourOnlyStage (UnitModel& model, float& left, float& right, float g0, float g1, float outputGain) noexcept;
} // namespace tarvo
