#pragma once

#include <cmath>

namespace tarvo
{
// The engine's dB-to-gain map for its own gains and blends: 10^(x/20) in single precision, and
// exactly 0 at -100 dB and below, so an "off" setting is true silence rather than a tiny gain.
inline float dbToGain (float db) noexcept
{
    return db > -100.0f ? std::pow (10.0f, 0.05f * db) : 0.0f;
}
} // namespace tarvo
