// The latency the plug-in reports equals the delay of its output, for every oversampling, render
// oversampling and catch setting, in real time and offline; and the report does not change
// between the two.
//
// The delay is measured by cross-correlating output and input. The material is band-limited to
// 100..1500 Hz: the half-band filters' integer-latency compensation is exact at low frequencies
// (the very top of the band comes out one sample later), and the wet path's own filters (coupling
// high-passes of a few Hz, the output low-pass 2 dB down at 20 kHz) shift it there by less than
// half a sample. So the peak of the correlation, refined by a parabola through its neighbours,
// lies within half a sample of the reported latency. No ratio button is pressed and the FET drive
// is 0, so the wet path is linear at the -30 dBFS of the test signal.
#include "tests/blackbox/AcceptanceSupport.h"

#include <tuple>

namespace tarvo::test::acceptance
{
namespace
{
constexpr int kMaxLag = 400;
constexpr double kSeconds = 0.3;

// Forty partials of random frequency and phase between 100 and 1500 Hz, -30 dBFS in all.
juce::AudioBuffer<float> bandLimitedNoise()
{
    juce::Random random (1234);
    juce::AudioBuffer<float> out (2, samples (kSeconds));
    out.clear();
    for (int k = 0; k < 40; ++k)
    {
        const auto hz = 100.0 + 1400.0 * random.nextDouble();
        const auto phase = 2.0 * kPi * random.nextDouble();
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const auto v = (float) (0.005 * std::sin (2.0 * kPi * hz * i / kRate + phase));
            out.addSample (0, i, v);
            out.addSample (1, i, v);
        }
    }
    return out;
}

// The delay of y against x in samples, with sub-sample refinement.
double measuredDelay (const juce::AudioBuffer<float>& x, const juce::AudioBuffer<float>& y)
{
    const int from = samples (0.05), length = x.getNumSamples() - from - kMaxLag;
    std::vector<double> c (kMaxLag + 1);
    for (int lag = 0; lag <= kMaxLag; ++lag)
        for (int i = from; i < from + length; ++i)
            c[(size_t) lag] += (double) x.getSample (0, i) * y.getSample (0, i + lag);
    const auto peak = (int) (std::max_element (c.begin(), c.end()) - c.begin());
    if (peak == 0 || peak == kMaxLag)
        return peak;
    const auto a = c[(size_t) peak - 1], b = c[(size_t) peak], d = c[(size_t) peak + 1];
    return peak + 0.5 * (a - d) / (a - 2.0 * b + d);
}


class Latency : public testing::TestWithParam<std::tuple<Format, int>> {};

TEST_P (Latency, ReportedLatencyIsTheDelayOfTheOutput)
{
    const auto [format, os] = GetParam();
    auto plugin = loadBuilt (format);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
    const auto input = bandLimitedNoise();

    for (const auto render_ : { 0, 1, 2, 3 })   // "Same", "2x", "4x", "8x"
        for (const auto catchMs : { 0.0f, 0.1f, 2.0f })
        {
            applySettings (*plugin, nominal ({ { "os", (float) os }, { "osRender", (float) render_ }, { "catch", catchMs },
                                               { "ratio1", 0.0f }, { "fetDrive", 0.0f }, { "input", 24.0f },
                                               { "output", 0.0f } }));
            int reported[2] {};
            for (const auto offline : { false, true })
            {
                SCOPED_TRACE (testing::Message() << "os " << os << ", render " << render_ << ", catch " << catchMs
                                                 << (offline ? ", offline" : ", real time"));
                const auto output = render (*plugin, input, nullptr, 512, offline);
                // A VST3 plug-in tells the host of a new latency through a restart request from its
                // own message thread, after the host has activated it, and that thread may be slow
                // to get there on a loaded machine: the host waits for the report, not for a time.
                const auto delay = measuredDelay (input, output);
                waitFor ([&] { return std::abs (plugin->latencySamples() - delay) <= 0.5; },
                         [&] { plugin->pumpMessages (10); });
                reported[offline ? 1 : 0] = plugin->latencySamples();
                EXPECT_NEAR (delay, reported[offline ? 1 : 0], 0.5);
                if (catchMs > 0.0f)
                {
                    EXPECT_GE (reported[offline ? 1 : 0], 96);   // the 2 ms lookahead
                }
            }
            EXPECT_EQ (reported[0], reported[1]) << "os " << os << ", render " << render_ << ", catch " << catchMs;
        }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndOversampling, Latency,
                          testing::Combine (testing::Values (Format::vst3, Format::clap), testing::Range (0, 3)),
                          [] (const auto& info)
                          {
                              return std::string (formatName (std::get<0> (info.param))) + "_os"
                                     + std::to_string (std::get<1> (info.param));
                          });
} // namespace
} // namespace tarvo::test::acceptance
