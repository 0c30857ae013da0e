// Static gain reduction against input drive, for every ratio button, all buttons together, and
// every era: a steady 1 kHz sine is driven into the unit with the Input knob and the gain
// reduction read from the output against the same drive with no ratio button pressed.
//
// Expected values: the unit is a feedback design: its detector hears the gain element's output,
// so in steady state the reduction g solves g = (r - 1) x (L - g - T) above the knee, with L the
// detector's peak level (sine peak + Input - 24 dB + the era's input offset), T = headroom +
// the button's threshold offset - 6 dB, and a quadratic knee of width k around T. The ratio r
// grows with the unit's own reduction by up to 32 % at 20 dB. The values below are those the
// plug-in runs (the late voicing): single buttons use their single-button ratios, all buttons
// the table ratio x its scale x 0.75 with the threshold 2.5 dB up.
//
// Tolerance 0.15 dB, the sum of the terms below with a little room. The measurement runs with FET
// drive 0, so the gain element adds no even or odd distortion to the detected peak; attack 20 us
// and release 1100 ms, whose ripple over a 1 kHz cycle leaves the detector at most ~0.07 dB
// below the peak target (single buttons; all buttons hold their reduction between peaks), which
// the feedback loop divides by r; the compressed output stays below -13 dBFS, where the output
// stage's soft limit, clipper and cubic take less than 0.03 dB; the fast log2/exp2 add at most
// 0.014 dB; a 96 kHz sampled 1 kHz peak is missed by at most 0.005 dB.
#include "tests/blackbox/AcceptanceSupport.h"

#include <algorithm>
#include <tuple>

namespace tarvo::test::acceptance
{
namespace
{
struct Curve
{
    double ratio, thresholdOffsetDb, kneeDb;
};

constexpr int kMasks[] = { 1, 2, 4, 8, 15 };

Curve curveFor (int era, int mask)
{
    if (era == 3)   // AE: buttons 2:1, 4:1, 8:1, 20:1
        switch (mask)
        {
            case 1: return { (2.0 * 1.053 - 1.0) * 0.93 + 1.0, -1.0, 12.0 };
            case 2: return { (4.0 * 0.975 - 1.0) * 0.93 + 1.0, 0.0, 6.9 };
            case 4: return { 5.26, 0.69, 1.8 };
            case 8: return { 8.71, 2.77, 0.2 };
            default: return { 17.0 * 0.914 * 0.75, 2.5, 0.4 };
        }
    switch (mask)   // buttons 4:1, 8:1, 12:1, 20:1
    {
        case 1: return { (4.0 - 1.0) * 0.93 + 1.0, 0.0, 6.9 };
        case 2: return { 5.26, 0.69, 1.8 };
        case 4: return { 6.6, 1.37, 1.5 };
        case 8: return { 8.71, 2.77, 0.2 };
        default: return { 17.0 * 1.22 * 0.75, 2.5, 0.4 };
    }
}

double headroomDb (int era) { return era == 0 ? -13.0 : -18.0; }   // "Headroom Auto" on
double inputOffsetDb (int era) { return era == 0 ? 5.0 : 0.0; }

double feedbackCurveDb (double levelDb, double thresholdDb, double ratio, double kneeDb)
{
    const auto x = levelDb - thresholdDb;
    if (ratio <= 1.0)
        return 0.0;
    if (kneeDb > 0.0 && std::abs (x) <= kneeDb / 2.0)
        return (ratio - 1.0) * (x + kneeDb / 2.0) * (x + kneeDb / 2.0) / (2.0 * kneeDb);
    return x > 0.0 ? (ratio - 1.0) * x : 0.0;
}

// The steady reduction of the feedback loop: the root of curve(L - g) - g, found by bisection
// (the difference falls strictly as g grows).
double expectedReductionDb (int era, int mask, double detectorPeakDb)
{
    const auto c = curveFor (era, mask);
    const auto threshold = headroomDb (era) + c.thresholdOffsetDb - 6.0;
    const auto excess = [&] (double g)
    {
        const auto r = c.ratio * (1.0 + 0.32 * std::min (g * 0.05, 1.0));
        return feedbackCurveDb (detectorPeakDb - g, threshold, r, c.kneeDb) - g;
    };
    double lo = 0.0, hi = 60.0;
    for (int i = 0; i < 60; ++i)
        (excess (0.5 * (lo + hi)) > 0.0 ? lo : hi) = 0.5 * (lo + hi);
    return 0.5 * (lo + hi);
}

constexpr double kSignalDb = -24.0;   // sine peak
constexpr double kSettle = 0.4, kMeasure = 0.1;

// Output amplitude of the 1 kHz sine at an Input setting with the given ratio buttons.
double outputAmplitude (host::HostedPlugin& plugin, int era, int mask, double inputDb)
{
    applySettings (plugin, nominal ({ { "era", (float) era }, { "input", (float) inputDb }, { "output", 0.0f },
                              { "fetDrive", 0.0f }, { "attack", 20.0f }, { "release", 1100.0f },
                              { "ratio1", (mask & 1) ? 1.0f : 0.0f }, { "ratio2", (mask & 2) ? 1.0f : 0.0f },
                              { "ratio3", (mask & 4) ? 1.0f : 0.0f }, { "ratio4", (mask & 8) ? 1.0f : 0.0f } }));
    const auto out = render (plugin, sine (1000.0, kSignalDb, kSettle + kMeasure));
    return amplitudeAt (out, 0, 1000.0, samples (kSettle), samples (kMeasure));
}

class StaticCurve : public testing::TestWithParam<std::tuple<Format, int>> {};

TEST_P (StaticCurve, GainReductionFollowsTheRatioCurveOfEveryButton)
{
    const auto [format, era] = GetParam();
    auto plugin = loadBuilt (format);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));

    // The uncompressed reference is measured where the colour path is linear (detector peak at
    // -36 dBFS and below) and scaled by the Input difference: the input gain is exactly
    // 10^(dB/20), and so the reference carries none of the output stage's own compression.
    const auto inputAt = [era = era] (double aboveThresholdDb)
    { return 24.0 + (headroomDb (era) - 6.0 - inputOffsetDb (era) - kSignalDb) + aboveThresholdDb; };
    const auto referenceInput = inputAt (-18.0);
    const auto reference = outputAmplitude (*plugin, era, 0, referenceInput);
    ASSERT_GT (reference, 0.0);

    // Drives from 6 dB below to 12 dB above the threshold with no offset.
    for (const auto aboveThresholdDb : { -6.0, 0.0, 6.0, 12.0 })
    {
        const auto inputDb = inputAt (aboveThresholdDb);
        const auto detectorPeakDb = kSignalDb + inputDb - 24.0 + inputOffsetDb (era);
        const auto uncompressed = reference * std::pow (10.0, (inputDb - referenceInput) / 20.0);

        for (const auto mask : kMasks)
        {
            const auto measured = dB (uncompressed / outputAmplitude (*plugin, era, mask, inputDb));
            EXPECT_NEAR (measured, expectedReductionDb (era, mask, detectorPeakDb), 0.15)
                << "era " << era << ", buttons " << mask << ", input " << inputDb << " dB";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndEras, StaticCurve,
                          testing::Combine (testing::Values (Format::vst3, Format::clap), testing::Range (0, 4)),
                          [] (const auto& info)
                          {
                              return std::string (formatName (std::get<0> (info.param))) + "_era"
                                     + std::to_string (std::get<1> (info.param));
                          });
} // namespace
} // namespace tarvo::test::acceptance
