#pragma once

// Live auto gain: follows the power of the aligned dry signal and of the output (400 ms) and
// glides a make-up gain (250 ms) that brings the output to the dry level, within +-24 dB. When
// switched off the gain glides back to exactly 1 before it stops running. Host rate.
//
// The gain is kept as its distance from 1: near unity a single-precision gain cannot take the
// glide's tiny steps (at 48 kHz it would stall about 0.006 dB off and never reach 1).

namespace tarvo
{
struct LiveAutoGain
{
    float dryPower = 1.0e-6f;
    float outPower = 1.0e-6f;
    float gainOffset = 0.0f;   // gain - 1
    float powerCoef = 0.0f;
    float gainCoef = 0.0f;

    void prepare (double sampleRate) noexcept;

    float gain() const noexcept { return 1.0f + gainOffset; }

    // Whether the follower has work this sample.
    bool isRunning (bool autoGainOn) const noexcept { return autoGainOn || gainOffset != 0.0f; }

    // One sample: the summed squares of the dry and output channels; returns the gain to apply.
    float step (float drySquares, float outSquares, bool autoGainOn) noexcept;
};
} // namespace tarvo
