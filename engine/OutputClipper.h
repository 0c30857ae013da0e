#pragma once

#include <cmath>

namespace tarvo
{
// The engine's last-resort soft clipper: transparent up to +15 dBFS, then a tanh knee that never
// passes +21 dBFS, so a wild setting cannot hand the host an unbounded signal.
inline const float kOutputClipKnee = std::pow (10.0f, 0.75f);      // +15 dBFS
inline const float kOutputClipCeiling = std::pow (10.0f, 1.05f);   // +21 dBFS

inline float outputSoftClip (float x) noexcept
{
    const float magnitude = std::fabs (x);
    if (! (magnitude > kOutputClipKnee))
        return x;
    const float range = kOutputClipCeiling - kOutputClipKnee;
    return std::copysign (kOutputClipKnee + range * std::tanh ((magnitude - kOutputClipKnee) / range), x);
}
} // namespace tarvo
