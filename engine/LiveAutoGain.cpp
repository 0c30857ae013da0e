/*
 * Two one-pole followers track the dry and output power, and the gain offset glides toward the
 * offset that matches them. prepare must run first to set the coefficients and the starting
 * powers.
 */
#include "engine/LiveAutoGain.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kPowerSeconds = 0.4;
constexpr double kGainSeconds = 0.25;
constexpr float kSilentPower = 1.0e-9f;
const float kLowestGain = std::pow (10.0f, -1.2f);    // -24 dB
const float kHighestGain = std::pow (10.0f, 1.2f);    // +24 dB
constexpr float kUnitySnap = 1.0e-4f;
} // namespace

void LiveAutoGain::prepare (double sampleRate) noexcept
{
    dryPower = outPower = 1.0e-6f;
    gainOffset = 0.0f;
    powerCoef = (float) std::exp (-1.0 / (kPowerSeconds * sampleRate));
    gainCoef = (float) std::exp (-1.0 / (kGainSeconds * sampleRate));
}

float LiveAutoGain::step (float drySquares, float outSquares, bool autoGainOn) noexcept
{
    dryPower = drySquares + (dryPower - drySquares) * powerCoef;
    outPower = outSquares + (outPower - outSquares) * powerCoef;

    if (autoGainOn && dryPower > kSilentPower && outPower > kSilentPower)
    {
        // If the dry power is four times the output power, sqrt gives 2, so the target offset is 1
        // (+6 dB). The gain is clamped to about 0.063..15.85.
        const float targetOffset = std::clamp (std::sqrt (dryPower / outPower), kLowestGain, kHighestGain) - 1.0f;
        gainOffset = targetOffset + (gainOffset - targetOffset) * gainCoef;
    }
    else
    {
        // Near silence, or when switched off, the offset decays toward 0. It snaps to exactly 0
        // only when off, which lets isRunning turn false.
        gainOffset *= gainCoef;
        if (! autoGainOn && std::fabs (gainOffset) < kUnitySnap)
            gainOffset = 0.0f;
    }
    return gain();
}
} // namespace tarvo
