/*
 * Turns the side-chain settings into KeyFilter coefficients: the cutoff and mode, the one-pole and
 * state-variable terms of the high-pass, the tilt gains and the voicing floor. The filter states
 * are left untouched.
 */
#include "engine/KeyFilter.h"

#include <algorithm>

namespace tarvo
{
void designKeyFilter (KeyFilter& filter, const UnitSettings& settings, double sampleRate, int voicing) noexcept
{
    const float srf = static_cast<float> (sampleRate);
    const float fc = settings.scHpfHz;
    constexpr float pi = 3.14159274f;

    float cutoff = 1.0f;
    filter.mode = KeyFilter::off;

    // Below 1 Hz the filter is off, but a 1 Hz cutoff still keeps the coefficients finite. Slope 0
    // gives 6 dB/oct, 1 gives 12, and any other value gives 24.
    if (fc >= 1.0f)
    {
        // The cutoff is held under 0.45 of the rate so tan stays finite; at 48 kHz it stops at
        // 21.6 kHz.
        cutoff = std::min (0.45f * srf, fc);
        filter.mode = settings.scHpfSlope == 0 ? KeyFilter::slope6
                    : settings.scHpfSlope == 1 ? KeyFilter::slope12
                                               : KeyFilter::slope24;
    }

    filter.lpCoef = std::exp (-2.0f * pi * cutoff / srf);
    filter.g = std::tan (pi * cutoff / srf);

    // Butterworth dampings: one section for 12 dB/oct, two for 24 dB/oct.
    const float dampings[2] = { filter.mode == KeyFilter::slope24 ? 1.84775913f : 1.41421354f, 0.765366852f };
    // Both sections are always designed. A 12 dB/oct first section uses damping 1.414, and 24
    // dB/oct uses 1.848 then 0.765.
    for (int k = 0; k < 2; ++k)
    {
        const float g = filter.g;
        filter.sectionFeedback[k] = g + dampings[k];
        filter.sectionNorm[k] = 1.0f / (g * g + dampings[k] * g + 1.0f);
    }
    filter.tiltCoef = std::exp (-6283.18555f / srf);   // 1 kHz split

    // A tilt of t dB lowers the lows by t/2 dB and raises the highs by t/2 dB.
    filter.tiltOn = std::fabs (settings.scTiltDb) > 0.01f;
    filter.lowGain = static_cast<float> (std::pow (10.0, -static_cast<double> (settings.scTiltDb) / 40.0));
    filter.highGain = static_cast<float> (std::pow (10.0, static_cast<double> (settings.scTiltDb) / 40.0));
    filter.tiltFromState = filter.lowGain - filter.highGain;
    // With a tilt of 0, both gains are 1, tiltFromState is 0 and tiltDirect is 1, so the key
    // passes unchanged.
    filter.tiltDirect = filter.highGain + (1.0f - filter.tiltCoef) * filter.tiltFromState;

    // 10^-0.3 is about 0.501, or -6 dB.
    filter.floorScale = voicing >= 5 ? static_cast<float> (std::pow (10.0, -0.3)) : 0.0f;
}
} // namespace tarvo
