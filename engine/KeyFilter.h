#pragma once

#include "engine/EngineSettings.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace tarvo
{
// Side-chain ("key") filter of one detector lane: a 6, 12 or 24 dB/oct high-pass followed by an
// optional tilt around 1 kHz. Plain data inside UnitModel; audio thread only.
struct KeyFilter
{
    enum Mode : int32_t { off = 0, slope6 = 1, slope12 = 2, slope24 = 4 };

    float lpCoef;       // one-pole coefficient of the 6 dB/oct mode
    float lpState;
    float tiltCoef;     // one-pole coefficient of the tilt's 1 kHz split
    float tiltState;
    float s1a, s2a;     // first state-variable section
    float s1b, s2b;     // second section (24 dB/oct)
    float g;            // tan(pi fc / sr)
    int32_t mode;
    bool tiltOn;
    float lowGain;
    float highGain;
    float floorScale;   // voicing 5: the high-pass never hides more than 6 dB of the key
    float floor;        // last unfiltered magnitude x floorScale, read by the detector

    void reset() noexcept
    {
        lpState = tiltState = s1a = s2a = s1b = s2b = floor = 0.0f;
    }

    void flushTiny (float threshold) noexcept
    {
        for (float* s : { &lpState, &tiltState, &s1a, &s2a, &s1b, &s2b })
            if (std::fabs (*s) < threshold)
                *s = 0.0f;
    }

    // One key sample in, the detector's sample out.
    float process (float x) noexcept
    {
        float y = x;

        if (mode == slope6)
        {
            lpState = x + (lpState - x) * lpCoef;
            y = x - lpState;
        }
        else if (mode == slope12)
        {
            y = highPassSection (x, 1.41421354f, s1a, s2a);
        }
        else if (mode == slope24)
        {
            y = highPassSection (highPassSection (x, 1.84775913f, s1a, s2a), 0.765366852f, s1b, s2b);
        }

        floor = mode > 0 ? std::fabs (x) * floorScale : 0.0f;

        if (tiltOn)
        {
            tiltState = y + (tiltState - y) * tiltCoef;
            y = (y - tiltState) * highGain + tiltState * lowGain;
        }

        return y;
    }

private:
    // State-variable (trapezoidal) high-pass section with the given damping.
    float highPassSection (float x, float damping, float& s1, float& s2) const noexcept
    {
        const float hp = (x - (g + damping) * s1 - s2) / (g * g + damping * g + 1.0f);
        const float p1 = hp * g;
        const float bp = p1 + s1;
        s1 = bp + p1;
        const float p2 = bp * g;
        s2 = s2 + 2.0f * p2;
        return hp;
    }
};

// Sets the coefficients from the side-chain settings; the filter states are kept, so changing
// the slope or cutoff does not click.
void designKeyFilter (KeyFilter& filter, const UnitSettings& settings, double sampleRate, int voicing) noexcept;
} // namespace tarvo
