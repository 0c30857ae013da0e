/*
 * Tests the side-chain key filter by driving it with sines and comparing the measured steady-state
 * gain with closed-form responses. Slope 0 is checked against a one-pole high-pass, slopes 1 and 2
 * against Butterworth filters of order 2 and 4, and the tilt against a one-pole low/high split.
 * Further tests cover off mode, the voicing-5 floor, the cutoff clamp below Nyquist, and states
 * that survive a redesign.
 */
#include "engine/KeyFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace tarvo
{
namespace
{
constexpr double kRate = 48000.0;
constexpr double kPi = 3.14159265358979323846;

// Sets only the three side-chain fields, so every other setting keeps its UnitSettings default.
// designKeyFilter fills in the coefficients of f in place.
KeyFilter designed (float hpfHz, int slope, float tiltDb, int voicing = 5)
{
    UnitSettings s;
    s.scHpfHz = hpfHz;
    s.scHpfSlope = slope;
    s.scTiltDb = tiltDb;
    KeyFilter f {};
    designKeyFilter (f, s, kRate, voicing);
    return f;
}

// Steady-state gain in dB of the filter at a frequency (RMS over whole cycles after settling).
double measuredGainDb (KeyFilter f, double hz)
{
    // 0.4 s lets the transient die away. 0.1 s is 4800 samples, which holds whole cycles at every
    // test frequency: 20 Hz gives 2 cycles and 12000 Hz gives 1200.
    const int settle = static_cast<int> (kRate * 0.4);
    const int measure = static_cast<int> (kRate * 0.1);   // a whole number of cycles below
    double sum = 0.0;

    for (int n = 0; n < settle + measure; ++n)
    {
        const float y = f.process (static_cast<float> (std::sin (2.0 * kPi * hz * n / kRate)));
        if (n >= settle)
            sum += static_cast<double> (y) * y;
    }

    // A unit-amplitude sine has a mean square of 1/2, so 2 * sum / measure is the squared gain.
    // Its square root is the gain, converted here to dB.
    return 20.0 * std::log10 (std::sqrt (2.0 * sum / measure));
}

double butterworthHighPassDb (double hz, double fc, int order)
{
    // The ratio of tangents is the bilinear-prewarped frequency relative to the cutoff. The
    // order-n Butterworth magnitude is w^n / sqrt(1 + w^2n). At hz = fc, w = 1, which gives -3.01
    // dB for any order.
    const double w = std::tan (kPi * hz / kRate) / std::tan (kPi * fc / kRate);
    return 20.0 * std::log10 (std::pow (w, order) / std::sqrt (1.0 + std::pow (w, 2 * order)));
}

// y = x - onePoleLowPass(x)
double onePoleHighPassDb (double hz, double fc)
{
    // a is the one-pole coefficient. x minus the low-pass (1 - a) / (1 - a z^-1) equals a(1 -
    // z^-1) / (1 - a z^-1), the response evaluated here.
    const double a = std::exp (-2.0 * kPi * fc / kRate);
    const std::complex<double> z1 = std::polar (1.0, -2.0 * kPi * hz / kRate);
    return 20.0 * std::log10 (std::abs (a * (1.0 - z1) / (1.0 - a * z1)));
}

TEST (KeyFilter, HighPassMagnitudePerSlope)
{
    const double fc = 1000.0;

    for (int slope : { 0, 1, 2 })
    {
        for (double hz : { fc / 2.0, fc, 2.0 * fc })
        {
            const double expected = slope == 0 ? onePoleHighPassDb (hz, fc)
                                               : butterworthHighPassDb (hz, fc, slope == 1 ? 2 : 4);
            EXPECT_NEAR (measuredGainDb (designed (static_cast<float> (fc), slope, 0.0f), hz), expected, 0.02)
                << "slope " << slope << " at " << hz << " Hz";
        }
    }

    // The Butterworth sections are 3 dB down at the cutoff; the 24 dB slope is 24 dB down an
    // octave below it.
    EXPECT_NEAR (measuredGainDb (designed (1000.0f, 1, 0.0f), 1000.0), -3.01, 0.03);
    // For order 4 half an octave down, w is about 0.5, and 0.5^4 = 0.0625 is about -24.1 dB.
    // Prewarping shifts this only slightly.
    EXPECT_NEAR (measuredGainDb (designed (1000.0f, 2, 0.0f), 500.0), -24.1, 0.1);
}

TEST (KeyFilter, OffPassesTheKeyUnchanged)
{
    // A cutoff of 0 selects off mode, whatever the slope.
    KeyFilter f = designed (0.0f, 2, 0.0f);
    EXPECT_EQ (f.mode, KeyFilter::off);

    for (float x : { 0.3f, -0.7f, 1.0e-6f, 12.0f })
    {
        EXPECT_EQ (f.process (x), x);
        // The floor stays 0 in off mode.
        EXPECT_EQ (f.floor, 0.0f);
    }

    // A tilt of 0.01 dB or less is off too.
    KeyFilter tiny = designed (0.0f, 1, 0.01f);
    EXPECT_FALSE (tiny.tiltOn);
    EXPECT_EQ (tiny.process (0.25f), 0.25f);
}

TEST (KeyFilter, TiltLowersTheLowsAndRaisesTheHighs)
{
    for (float tilt : { 6.0f, -4.0f })
    {
        const KeyFilter f = designed (0.0f, 1, tilt);

        for (double hz : { 40.0, 1000.0, 12000.0 })
        {
            const double a = f.tiltCoef;
            const std::complex<double> z1 = std::polar (1.0, -2.0 * kPi * hz / kRate);
            const std::complex<double> low = (1.0 - a) / (1.0 - a * z1);
            // The expected response is highGain * (1 - L) + lowGain * L, where L is the tilt
            // low-pass with coefficient tiltCoef.
            const double expected = 20.0 * std::log10 (std::abs (static_cast<double> (f.highGain) * (1.0 - low) + static_cast<double> (f.lowGain) * low));
            EXPECT_NEAR (measuredGainDb (f, hz), expected, 0.02) << tilt << " dB at " << hz << " Hz";
        }

        // At 20 Hz the low band dominates, so the gain is close to -tilt / 2. A 6 dB tilt gives
        // about -3 dB, and -4 dB gives about +2 dB.
        EXPECT_NEAR (measuredGainDb (f, 20.0), -tilt / 2.0, 0.1);
    }
}

TEST (KeyFilter, FloorKeepsTheFullBandLevelInVoicingFive)
{
    KeyFilter v5 = designed (500.0f, 2, 0.0f, 5);
    KeyFilter v4 = designed (500.0f, 2, 0.0f, 4);

    for (float x : { 0.8f, -0.5f })
    {
        v5.process (x);
        v4.process (x);
        // 10^-0.3 is about 0.501, or -6 dB. After 0.8 the floor is 0.4, and after -0.5 it drops
        // straight to 0.25, so it follows the latest sample rather than holding a peak. Voicing 4
        // leaves it at 0.
        EXPECT_FLOAT_EQ (v5.floor, std::fabs (x) * static_cast<float> (std::pow (10.0, -0.3)));
        EXPECT_EQ (v4.floor, 0.0f);
    }
}

TEST (KeyFilter, CutoffIsLimitedBelowNyquist)
{
    const KeyFilter f = designed (40000.0f, 1, 0.0f);
    // g is tan(pi * fc / rate). A 40 kHz request at 48 kHz is clamped to fc = 0.45 * rate, which
    // is 21.6 kHz.
    EXPECT_NEAR (f.g, std::tan (kPi * 0.45), 1.0e-5 * std::tan (kPi * 0.45));
}

TEST (KeyFilter, RedesignKeepsTheStates)
{
    KeyFilter f = designed (200.0f, 2, 0.0f);
    for (int n = 0; n < 100; ++n)
        f.process (std::sin (0.01f * static_cast<float> (n)));

    // These are the first section's states after 100 samples. Moving the cutoff from 200 to 800 Hz
    // must change only the coefficients and leave these states as they were.
    const float s1 = f.s1a;
    const float s2 = f.s2a;
    UnitSettings s;
    s.scHpfHz = 800.0f;
    s.scHpfSlope = 2;
    designKeyFilter (f, s, kRate, 5);
    EXPECT_EQ (f.s1a, s1);
    EXPECT_EQ (f.s2a, s2);
    EXPECT_EQ (f.mode, KeyFilter::slope24);
}
} // namespace
} // namespace tarvo
