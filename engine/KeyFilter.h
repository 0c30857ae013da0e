#pragma once

#include "engine/EngineSettings.h"
#include "engine/ForceInline.h"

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
    // Per high-pass section (damping d): g + d, and 1 / (g^2 + d g + 1), so that the key sample
    // passes one subtraction and one multiplication per section (the nuke layer's feedback
    // detector runs through this filter every sample).
    float sectionFeedback[2];
    float sectionNorm[2];
    int32_t mode;
    bool tiltOn;
    float lowGain;
    float highGain;
    // The tilt written for a short path from its input y: out = y tiltDirect + tiltState' tiltFromState,
    // where tiltState' = tiltState tiltCoef is the state's share, ready before y arrives.
    float tiltDirect;     // highGain + (1 - tiltCoef)(lowGain - highGain)
    float tiltFromState;  // lowGain - highGain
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
    TARVO_FORCE_INLINE float process (float x) noexcept
    {
        float y = x;

        if (mode == slope6)
        {
            lpState = x + (lpState - x) * lpCoef;
            y = x - lpState;
        }
        else if (mode == slope12)
        {
            y = highPassSection (x, 0, s1a, s2a);
        }
        else if (mode == slope24)
        {
            y = highPassSection (highPassSection (x, 0, s1a, s2a), 1, s1b, s2b);
        }

        floor = mode > 0 ? std::fabs (x) * floorScale : 0.0f;

        if (tiltOn)
        {
            const float held = tiltState * tiltCoef;
            tiltState = y * (1.0f - tiltCoef) + held;
            y = y * tiltDirect + held * tiltFromState;
        }

        return y;
    }

private:
    // State-variable (trapezoidal) high-pass section.
    TARVO_FORCE_INLINE float highPassSection (float x, int section, float& s1, float& s2) const noexcept
    {
        const float hp = (x - (sectionFeedback[section] * s1 + s2)) * sectionNorm[section];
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
