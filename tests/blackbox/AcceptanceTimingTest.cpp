// Attack and release times at the fastest, default and slowest settings (and the AE era's slow
// attack), measured on a tone burst at the external side chain.
//
// The burst is a tone at a quarter of the sample rate with a phase of 45 degrees: every sample has
// the same magnitude, so the detector sees a level step and nothing else, and the reduction
// follows the unit's one-pole ballistics alone. The main input carries the same kind of tone far
// below the threshold, at 1x, so the gain of every output sample is the output divided by the
// output of a second render with a silent key. At 1x the strips run at the host rate, so a host
// rate of 96 kHz gives them the running rate of the default 2x at 48 kHz.
//
// Expected values come from the unit's time model (the late voicing): attack T = 2.8 ms x
// 0.0642857^(p^1.3), p = ln(attack / 800 us) / ln(0.025), or the AE era's slow attack of 3 x 10 ms
// from 790 us on; release L = release^0.644 x 10.9 ms interpolated along the release curve, fast
// part shortened below 200 ms, slow part = the era's slow factor x L, blended by the 0.8 s
// average of the reduction. Below a running rate of 90 kHz every attack meets the per-sample
// floor 1 - 0.1 / (1.32 x ratio): the feedback detector hears the gain one sample late, and a
// faster step would overshoot an onset (at 48 kHz the fastest setting therefore attacks in
// 1.03 ms with the 4:1 button, not 0.18 ms); from 90 kHz on the attack keeps its own time.
// The keyed (feed-forward) curve gives the target. The test runs these
// ballistics sample by sample and reads the attack time (to 63.2 % of the reduction reached at
// the end of the burst) and the release time (to 36.8 % of it) from both curves.
//
// Tolerance: 1 sample + 1 %. The output low-pass (one pole at 0.12) smears a gain change by less
// than a fifth of a sample; the control tick that updates the release blend every 16 samples
// moves the blend by less than 0.1 % between ticks; the fast log2/exp2 move levels by < 0.01 dB.
#include "tests/blackbox/AcceptanceSupport.h"

#include <algorithm>
#include <tuple>

namespace tarvo::test::acceptance
{
namespace
{
struct Timing
{
    const char* name;
    int era;
    float attackUs, releaseMs;
    double burstSeconds;
    double rate = 48000.0;
};

constexpr Timing kTimings[] = {
    { "fastest", 1, 20.0f, 50.0f, 0.06 },
    { "fastest 96kHz", 1, 20.0f, 50.0f, 0.06, 96000.0 },
    { "default", 1, 250.0f, 300.0f, 0.06 },
    { "default 96kHz", 1, 250.0f, 300.0f, 0.06, 96000.0 },
    { "slowest", 1, 800.0f, 1100.0f, 0.06 },
    { "slowest AE", 3, 800.0f, 1100.0f, 0.4 },
};

constexpr double kFloorFreeRate = 90000.0;

constexpr double kKeyAboveThresholdDb = 12.0;
constexpr double kBefore = 0.05, kAfter = 1.3;
constexpr double kSinePeakToSampleDb = -3.0103;   // |sin(45 deg + k 90 deg)| = 0.7071

// The 4:1 button (AE: 2:1), late voicing.
struct Curve
{
    double ratio, thresholdDb, kneeDb;
};
Curve curveFor (int era)
{
    return era == 3 ? Curve { (2.0 * 1.053 - 1.0) * 0.93 + 1.0, -18.0 - 1.0 - 6.0, 12.0 }
                    : Curve { (4.0 - 1.0) * 0.93 + 1.0, -18.0 - 6.0, 6.9 };
}

double attackSeconds (int era, double attackUs)
{
    if (era == 3 && attackUs >= 790.0)
        return 0.010 * 3.0;
    const auto p = std::clamp (std::log (std::max (attackUs, 20.0) / 800.0) / std::log (0.025), 0.0, 1.0);
    return 0.0028 * std::pow (0.064285714285714293, std::pow (p, 1.3));
}

double releaseSeconds (double releaseMs)
{
    constexpr double curve[] = { 0.8, 0.853, 0.922, 1.038, 1.258, 1.524, 1.338 };
    const auto q = 6.0 * std::clamp (std::log (1100.0 / std::clamp (releaseMs, 50.0, 1100.0)) / std::log (22.0), 0.0, 1.0);
    const auto i = std::min ((int) q, 5);
    const auto f = q - i;
    return std::pow (std::max (releaseMs, 1.0), 0.644) * 10.9e-3
           * std::exp ((1.0 - f) * std::log (curve[i]) + f * std::log (curve[i + 1]));
}

double coefficientOf (double seconds, double rate) { return std::exp (-1.0 / (seconds * rate)); }

int samplesAt (double seconds, double rate) { return (int) std::lround (seconds * rate); }

double feedForwardDb (double levelDb, const Curve& c, double ratio)
{
    const auto x = levelDb - c.thresholdDb;
    if (std::abs (x) <= c.kneeDb / 2.0)
        return (1.0 - 1.0 / ratio) * (x + c.kneeDb / 2.0) * (x + c.kneeDb / 2.0) / (2.0 * c.kneeDb);
    return x > 0.0 ? (1.0 - 1.0 / ratio) * x : 0.0;
}

// The reduction sample by sample for a key at levelDb from `from` to `to`, silent otherwise.
std::vector<double> expectedReduction (const Timing& t, int length, int from, int to)
{
    const auto c = curveFor (t.era);
    const auto L = releaseSeconds (t.releaseMs);
    const auto fastFactor = 1.0 - std::pow (std::clamp ((200.0 - t.releaseMs) / 150.0, 0.0, 1.0), 1.5) * 0.52000001072883606;
    const auto floor = t.rate < kFloorFreeRate ? 1.0 - 0.1 / (1.32 * c.ratio) : 0.0;
    const auto attack = std::max (coefficientOf (attackSeconds (t.era, t.attackUs), t.rate), floor);
    const auto fast = coefficientOf (fastFactor * L, t.rate);
    const auto slow = coefficientOf ((t.era == 3 ? 4.0 : 3.0) * L, t.rate);
    const auto average = coefficientOf (0.8, t.rate);
    const auto keyDb = c.thresholdDb + kKeyAboveThresholdDb;

    std::vector<double> gr ((size_t) length);
    double g = 0.0, avg = 0.0, release = fast;
    for (int n = 0; n < length; ++n)
    {
        if (n % 16 == 0)
            release = fast + std::clamp (avg / 10.0, 0.0, 1.0) * (slow - fast);
        const auto ratio = c.ratio * (1.0 + 0.32 * std::min (g * 0.05, 1.0));
        const auto target = n >= from && n < to ? feedForwardDb (keyDb, c, ratio) : 0.0;
        g = target + (g - target) * (target > g ? attack : release);
        avg = g + (avg - g) * average;
        gr[(size_t) n] = g;
    }
    return gr;
}

// Samples from `from` until the curve first crosses the fraction of its value at `at`
// (rising: reaches it; falling: drops to it), with linear interpolation between samples.
double crossing (const std::vector<double>& gr, int from, int at, double fraction, bool rising)
{
    const auto goal = gr[(size_t) at] * fraction;
    for (int n = from + 1; n < (int) gr.size(); ++n)
    {
        const auto a = gr[(size_t) n - 1], b = gr[(size_t) n];
        if (rising ? b >= goal : b <= goal)
            return n - 1 - from + (a == b ? 0.0 : (goal - a) / (b - a));
    }
    return -1.0;
}

// A quarter of the rate at 45 degrees: +-peak / sqrt 2, every sample.
juce::AudioBuffer<float> constantMagnitudeTone (double peakDb, int length, int from = 0, int to = -1)
{
    juce::AudioBuffer<float> out (2, length);
    const auto magnitude = (float) (std::pow (10.0, peakDb / 20.0) * std::sqrt (0.5));
    for (int i = 0; i < length; ++i)
    {
        const auto inside = i >= from && (to < 0 || i < to);
        const auto v = inside ? ((i / 2) % 2 == 0 ? magnitude : -magnitude) : 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            out.setSample (ch, i, v);
    }
    return out;
}

class Timing_ : public testing::TestWithParam<std::tuple<Format, int>> {};

TEST_P (Timing_, AttackAndReleaseFollowTheTimeModel)
{
    const auto [format, index] = GetParam();
    const auto& t = kTimings[index];
    auto plugin = loadBuilt (format);
    ASSERT_NE (plugin, nullptr);
    configure (*plugin, nominal ({ { "os", 0.0f }, { "scExt", 1.0f }, { "era", (float) t.era }, { "input", 24.0f },
                                  { "output", 0.0f }, { "fetDrive", 0.0f }, { "attack", t.attackUs },
                                  { "release", t.releaseMs } }),
               { 2, 2, 2 }, t.rate);
    ASSERT_EQ (plugin->latencySamples(), 0);

    const auto start = samplesAt (kBefore, t.rate), end = start + samplesAt (t.burstSeconds, t.rate);
    const auto length = end + samplesAt (kAfter, t.rate);
    const auto main = constantMagnitudeTone (-40.0, length);
    const auto keyPeakDb = curveFor (t.era).thresholdDb + kKeyAboveThresholdDb - kSinePeakToSampleDb;
    const auto burst = constantMagnitudeTone (keyPeakDb, length, start, end);
    const auto silentKey = constantMagnitudeTone (0.0, length, 0, 0);

    const auto keyed = render (*plugin, main, &burst, 512, false, t.rate);
    const auto reference = render (*plugin, main, &silentKey, 512, false, t.rate);
    std::vector<double> measured ((size_t) length);
    for (int n = 0; n < length; ++n)
        measured[(size_t) n] = dB (std::abs (reference.getSample (0, n)) / std::abs (keyed.getSample (0, n)));

    const auto expected = expectedReduction (t, length, start, end);
    const auto last = end - 1;
    EXPECT_NEAR (measured[(size_t) last], expected[(size_t) last], 0.1) << t.name << ": reduction at the end of the burst";

    const auto tolerance = [] (double samples) { return 1.0 + 0.01 * samples; };
    const auto attackExpected = crossing (expected, start - 1, last, 0.632, true);
    const auto releaseExpected = crossing (expected, last, last, 0.368, false);
    ASSERT_GT (attackExpected, 0.0);
    ASSERT_GT (releaseExpected, 0.0);
    EXPECT_NEAR (crossing (measured, start - 1, last, 0.632, true), attackExpected, tolerance (attackExpected))
        << t.name << ": attack, samples";
    EXPECT_NEAR (crossing (measured, last, last, 0.368, false), releaseExpected, tolerance (releaseExpected))
        << t.name << ": release, samples";
}

INSTANTIATE_TEST_SUITE_P (FormatsAndSettings, Timing_,
                          testing::Combine (testing::Values (Format::vst3, Format::clap), testing::Range (0, (int) std::size (kTimings))),
                          [] (const auto& info)
                          {
                              std::string name = kTimings[std::get<1> (info.param)].name;
                              std::replace (name.begin(), name.end(), ' ', '_');
                              return std::string (formatName (std::get<0> (info.param))) + "_" + name;
                          });
} // namespace
} // namespace tarvo::test::acceptance
