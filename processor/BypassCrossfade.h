#pragma once

#include <cmath>

namespace tarvo
{
constexpr int bypassRingLength = 16384; // samples of input history: the longest dry delay is one less
constexpr double bypassFadeSeconds = 0.02;

// Cross-fade position one sample further toward target (0 processed, 1 dry), never past it.
inline float stepBypassMix (float mix, float target, float step)
{
    return target > mix ? std::min (mix + step, target) : std::max (mix - step, target);
}

// Share of the dry signal at a cross-fade position: a raised cosine, 0 at 0 and 1 at 1.
inline float bypassDryGain (float mix)
{
    return 0.5f - 0.5f * std::cos (mix * 3.1415927f);
}
} // namespace tarvo
