// The external side chain keys the compressor, and its high-pass filter and tilt change the keyed
// gain reduction as designed.
//
// The main input is a quiet 1 kHz tone; the key is a tone of its own frequency whose peak lies
// 12 dB above the threshold of the 4:1 button. The gain reduction is read from the main tone
// against a render with a silent key. Keyed, the curve is the feed-forward one: g = (1 - 1/r) x
// (level - threshold), r growing with g by up to 32 % at 20 dB, with a 6.9 dB knee. The filters
// move the key's level by their response at the key's frequency, computed here from their
// designs at the running rate (96 kHz at 2x): the 6 dB/oct high-pass is a one-pole (y = x - lp),
// the 12 and 24 dB/oct ones are Butterworth (bilinear, prewarped at the cutoff), the tilt a
// one-pole split at 1 kHz with the lows at -t/2 dB and the highs at +t/2 dB. With the high-pass
// on, the detector never hears the key more than 6.02 dB below its unfiltered peak.
//
// Tolerance 0.25 dB: with attack 20 us and release 1100 ms the reduction ripples at most ~0.1 dB
// below its target at the key's peaks and dips by at most ~0.06 dB between them (a 50 Hz key);
// the fast log2/exp2 add 0.014 dB.
#include "tests/blackbox/AcceptanceSupport.h"

#include <complex>

namespace tarvo::test::acceptance
{
namespace
{
constexpr double kRunningRate = 2.0 * kRate;
constexpr double kThresholdDb = -18.0 - 6.0;   // headroom (Rev D/LN default) - 6 dB, 4:1 button
constexpr double kRatio = (4.0 - 1.0) * 0.93 + 1.0;
constexpr double kKneeDb = 6.9;
constexpr double kKeyAboveThresholdDb = 12.0;
constexpr double kSettle = 0.4, kMeasure = 0.2;

using Complex = std::complex<double>;

Complex unitCircle (double hz) { return std::polar (1.0, -2.0 * kPi * hz / kRunningRate); }   // z^-1

double onePoleHighPassDb (double hz, double cutoff)
{
    const auto c = std::exp (-2.0 * kPi * cutoff / kRunningRate);
    return dB (std::abs (1.0 - (1.0 - c) / (1.0 - c * unitCircle (hz))));
}

double butterworthHighPassDb (double hz, double cutoff, int order)
{
    const auto omega = std::tan (kPi * hz / kRunningRate) / std::tan (kPi * cutoff / kRunningRate);
    const auto w = std::pow (omega, order);
    return dB (w / std::sqrt (1.0 + w * w));
}

double tiltDb (double hz, double tilt)
{
    const auto c = std::exp (-6283.18555 / kRunningRate);
    const auto low = (1.0 - c) / (1.0 - c * unitCircle (hz));
    return dB (std::abs (low * std::pow (10.0, -tilt / 40.0) + (1.0 - low) * std::pow (10.0, tilt / 40.0)));
}

double feedForwardDb (double levelDb, double ratio)
{
    const auto x = levelDb - kThresholdDb;
    if (std::abs (x) <= kKneeDb / 2.0)
        return (1.0 - 1.0 / ratio) * (x + kKneeDb / 2.0) * (x + kKneeDb / 2.0) / (2.0 * kKneeDb);
    return x > 0.0 ? (1.0 - 1.0 / ratio) * x : 0.0;
}

// The reduction that holds its own ratio growth: g = curve(level, r(g)).
double expectedReductionDb (double levelDb)
{
    double g = 0.0;
    for (int i = 0; i < 100; ++i)
        g = feedForwardDb (levelDb, kRatio * (1.0 + 0.32 * std::min (g * 0.05, 1.0)));
    return g;
}

struct KeyCase
{
    const char* name;
    double keyHz;
    float hpfHz, slope, tilt;
    double levelChangeDb;   // of the detected key
};

std::vector<KeyCase> keyCases()
{
    return {
        { "unfiltered", 1000.0, 0.0f, 1.0f, 0.0f, 0.0 },
        { "6 dB/oct at its cutoff", 200.0, 200.0f, 0.0f, 0.0f, onePoleHighPassDb (200.0, 200.0) },
        { "12 dB/oct at its cutoff", 200.0, 200.0f, 1.0f, 0.0f, butterworthHighPassDb (200.0, 200.0, 2) },
        { "24 dB/oct at its cutoff", 200.0, 200.0f, 2.0f, 0.0f, butterworthHighPassDb (200.0, 200.0, 4) },
        { "24 dB/oct an octave above", 400.0, 200.0f, 2.0f, 0.0f, butterworthHighPassDb (400.0, 200.0, 4) },
        { "12 dB/oct, key far below: the 6 dB floor", 50.0, 200.0f, 1.0f, 0.0f, -6.0206 },
        { "tilt +6, low key", 100.0, 0.0f, 1.0f, 6.0f, tiltDb (100.0, 6.0) },
        { "tilt +6, high key", 10000.0, 0.0f, 1.0f, 6.0f, tiltDb (10000.0, 6.0) },
        { "tilt -6, low key", 100.0, 0.0f, 1.0f, -6.0f, tiltDb (100.0, -6.0) },
        { "tilt -4 after the high-pass", 1000.0, 100.0f, 1.0f, -4.0f,
          butterworthHighPassDb (1000.0, 100.0, 2) + tiltDb (1000.0, -4.0) },
    };
}

class Sidechain : public EachFormat
{
protected:
    void SetUp() override
    {
        EachFormat::SetUp();
        configure (*plugin, nominal ({ { "scExt", 1.0f }, { "input", 24.0f }, { "output", 0.0f }, { "fetDrive", 0.0f },
                                       { "attack", 20.0f }, { "release", 1100.0f } }),
                   { 2, 2, 2 });
    }

    // Amplitude of the main input's 1 kHz tone at the output.
    double mainAmplitude (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& key)
    {
        const auto out = render (*plugin, main, &key);
        return amplitudeAt (out, 0, 1000.0, samples (kSettle), samples (kMeasure));
    }
};

TEST_P (Sidechain, HighPassAndTiltChangeTheKeyedReductionByTheirResponse)
{
    const auto main = sine (1000.0, -40.0, kSettle + kMeasure);
    const auto reference = mainAmplitude (main, silence (kSettle + kMeasure));
    ASSERT_GT (reference, 0.0);

    for (const auto& c : keyCases())
    {
        applySettings (*plugin, { { "scHpf", c.hpfHz }, { "scHpfSlope", c.slope }, { "scTilt", c.tilt } });
        const auto key = sine (c.keyHz, kThresholdDb + kKeyAboveThresholdDb, kSettle + kMeasure);
        const auto measured = dB (reference / mainAmplitude (main, key));
        EXPECT_NEAR (measured, expectedReductionDb (kThresholdDb + kKeyAboveThresholdDb + c.levelChangeDb), 0.25)
            << c.name << " (key level change " << c.levelChangeDb << " dB)";
    }
}

// A loud main signal with a silent key: nothing to react to, no gain reduction. Reference: the
// same signal with no ratio button pressed (the colour path alone).
TEST_P (Sidechain, ASilentKeyGivesNoReductionOnALoudSignal)
{
    const auto loud = sine (1000.0, kThresholdDb + 18.0, kSettle + kMeasure);
    const auto quietKey = silence (kSettle + kMeasure);
    const auto keyed = mainAmplitude (loud, quietKey);
    applySettings (*plugin, { { "ratio1", 0.0f } });
    const auto uncompressed = mainAmplitude (loud, quietKey);
    EXPECT_NEAR (dB (uncompressed / keyed), 0.0, 0.02);

    // The same signal on the unit's own detector is compressed hard.
    applySettings (*plugin, { { "ratio1", 1.0f }, { "scExt", 0.0f } });
    EXPECT_GT (dB (uncompressed / mainAmplitude (loud, quietKey)), 10.0);
}

TARVO_FOR_EACH_FORMAT (Sidechain);
} // namespace
} // namespace tarvo::test::acceptance
