/*
 * Runs the fade around changes that shift the signal in time: request starts or continues a
 * fade-out, nextGain yields the raised-cosine gain down and then back up, and cancelPending turns
 * the fade-out into a fade-in from the same level. While a change waits with its fade-out count at
 * zero, the gain holds at raisedCosine(0) = 0.
 */
#include "engine/SwitchFade.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kPi = 3.14159265f;

// Raised cosine: 0 at position 0, 1 at position 1.
float raisedCosine (float position) noexcept { return 0.5f - 0.5f * std::cos (kPi * position); }
} // namespace

void SwitchFade::request (int32_t index, int32_t lookahead, int32_t window, int32_t fadeLength) noexcept
{
    const bool alreadyWaiting = isPending();
    pendingOversamplingIndex = index;
    pendingLookahead = lookahead;
    pendingLookaheadWindow = window;
    if (alreadyWaiting)
        return;

    fadeOutLength = std::max (1, fadeLength);
    fadeOutCount = fadeOutLength;

    if (fadeInCount > 0)
    {
        // Fade-out position equal to the fade-in position reached: same gain, now heading down.
        const double reached = 1.0 - (double) fadeInCount / (double) fadeInLength;
        // A 100-sample fade-in with 25 samples left has reached 0.75; a 200-sample fade-out then
        // starts at count 150, where raisedCosine gives the same gain.
        fadeOutCount = std::clamp ((int32_t) std::lrint (reached * fadeOutLength), 0, fadeOutLength);
        fadeInCount = 0;
    }
}

void SwitchFade::cancelPending() noexcept
{
    if (isPending())
    {
        fadeInLength = fadeOutLength;
        // Same position, reversed: 60 of 100 fade-out samples left gives fadeInCount 40, so both
        // gains are raisedCosine(0.6).
        fadeInCount = fadeOutLength - fadeOutCount;
    }
    clearPending();
    fadeOutCount = 0;
}

void SwitchFade::clear() noexcept
{
    clearPending();
    pendingLookaheadWindow = 0;
    fadeInCount = fadeOutCount = 0;
    fadeInLength = fadeOutLength = 1;
}

float SwitchFade::nextGain() noexcept
{
    if (isPending())
    {
        const float gain = raisedCosine ((float) fadeOutCount / (float) fadeOutLength);
        if (fadeOutCount > 0)
            --fadeOutCount;
        return gain;
    }

    if (fadeInCount > 0)
    {
        const float gain = raisedCosine (1.0f - (float) fadeInCount / (float) fadeInLength);
        --fadeInCount;
        return gain;
    }

    return 1.0f;
}
} // namespace tarvo
