#pragma once

#include "engine/UnitModel.h"

#include <cmath>
#include <memory>

namespace tarvo::testing
{
inline constexpr double kTestRate = 96000.0;

// Models are a few kilobytes; tests keep them on the heap.
inline std::unique_ptr<UnitModel> makeModel (const UnitSettings& s, double rate = kTestRate)
{
    auto m = std::make_unique<UnitModel>();
    m->setSampleRate (rate);
    m->update (s);
    return m;
}

inline UnitSettings settingsWith (int mask, int era, int voicing)
{
    UnitSettings s;
    s.ratioMask = mask;
    s.era = era;
    s.voicing = voicing;
    return s;
}

} // namespace tarvo::testing

namespace tarvo::testing
{
inline constexpr double kTwoPiD = 6.283185307179586;

inline float sineSample (double hz, long n, double rate, float amplitude)
{
    return amplitude * static_cast<float> (std::sin (kTwoPiD * hz * static_cast<double> (n) / rate));
}

inline float dbToGain (float db) { return std::pow (10.0f, db / 20.0f); }

// Runs a sine of the given peak level through both lanes of a model and returns the output
// RMS of each lane over the last `measureSeconds`, as dB relative to the input RMS.
struct LaneGains
{
    double left;
    double right;
};

inline LaneGains sineGainsDb (UnitModel& m, double hz, float amplitude, double seconds, double measureSeconds,
                              float outputGain = 1.0f, const float* keyPair = nullptr, float lookaheadGrDb = 0.0f)
{
    const double rate = m.sampleRate;
    const long total = static_cast<long> (rate * seconds);
    const long from = total - static_cast<long> (rate * measureSeconds);
    double in = 0.0, outL = 0.0, outR = 0.0;

    for (long n = 0; n < total; ++n)
    {
        const float x = sineSample (hz, n, rate, amplitude);
        float l = x, r = x;
        m.process (l, r, outputGain, keyPair, lookaheadGrDb);
        if (n >= from)
        {
            in += static_cast<double> (x) * x;
            outL += static_cast<double> (l) * l;
            outR += static_cast<double> (r) * r;
        }
    }

    return { 10.0 * std::log10 (outL / in), 10.0 * std::log10 (outR / in) };
}
} // namespace tarvo::testing
