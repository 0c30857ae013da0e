#pragma once

// Shared pieces of the acceptance tests: a hosted plug-in set up for a measurement, generated
// test signals at 48 kHz, and level measurements on the rendered output.

#include "tests/support/PluginFixture.h"

#include <cmath>
#include <utility>
#include <vector>

namespace tarvo::test::acceptance
{
inline constexpr double kRate = 48000.0;
inline constexpr double kPi = juce::MathConstants<double>::pi;

using Settings = std::vector<std::pair<const char*, float>>;

// Every measurement models the nominal unit: with tolerance Off the instance's own (random)
// serial number changes nothing.
inline Settings nominal (Settings extra = {})
{
    Settings s { { "tolerance", 0.0f } };
    s.insert (s.end(), extra.begin(), extra.end());
    return s;
}

inline void applySettings (host::HostedPlugin& plugin, const Settings& settings)
{
    for (const auto& [id, value] : settings)
        ASSERT_TRUE (plugin.setParameter (id, value)) << id;
}

// Applies the layout and the settings, then plays one block, which hands the settings to the
// plug-in (a VST3 host sends parameter changes with the audio). Not for settings the processor's
// timer acts on (Dual Unit, Stereo Edit): nothing outside the plug-in tells when it has. The
// latency the settings bring is not left to the timer's report either: prepared again, the
// plug-in reports it at once, and the host is waited for until it knows it.
inline void configure (host::HostedPlugin& plugin, const Settings& settings, host::BusLayout layout = { 2, 2, 0 },
                       double rate = kRate)
{
    ASSERT_TRUE (plugin.setLayout (layout));
    applySettings (plugin, settings);
    ASSERT_TRUE (plugin.prepare (rate, 512, false));
    juce::AudioBuffer<float> block (juce::jmax (layout.mainIn, layout.mainOut), 512), sidechain (2, 512);
    block.clear();
    sidechain.clear();
    plugin.process (block, layout.sidechain > 0 ? &sidechain : nullptr, {}, false);
    ASSERT_TRUE (plugin.prepare (rate, 512, false));
    letTheHostHearOfTheLatency (plugin);
}

inline juce::AudioBuffer<float> render (host::HostedPlugin& plugin, const juce::AudioBuffer<float>& input,
                                        const juce::AudioBuffer<float>* sidechain = nullptr, int blockSize = 512,
                                        bool offline = false, double rate = kRate)
{
    host::RenderOptions options;
    options.sampleRate = rate;
    options.blockSize = blockSize;
    options.offline = offline;
    return host::render (plugin, input, sidechain, options);
}

inline int samples (double seconds) { return (int) std::lround (seconds * kRate); }

inline double dB (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-30)); }
inline float gainOf (double db) { return (float) std::pow (10.0, db / 20.0); }

// A sine of the given peak level on every channel.
inline juce::AudioBuffer<float> sine (double hz, double peakDb, double seconds, int channels = 2, double phase = 0.0)
{
    juce::AudioBuffer<float> out (channels, samples (seconds));
    const auto peak = std::pow (10.0, peakDb / 20.0);
    for (int i = 0; i < out.getNumSamples(); ++i)
    {
        const auto v = (float) (peak * std::sin (2.0 * kPi * hz * i / kRate + phase));
        for (int ch = 0; ch < channels; ++ch)
            out.setSample (ch, i, v);
    }
    return out;
}

inline juce::AudioBuffer<float> silence (double seconds, int channels = 2)
{
    juce::AudioBuffer<float> out (channels, samples (seconds));
    out.clear();
    return out;
}

// Amplitude of the hz component of one channel over [from, from + length): a least-squares fit
// of a sine and a cosine. Over whole periods it ignores every other harmonic and DC.
inline double amplitudeAt (const juce::AudioBuffer<float>& x, int channel, double hz, int from, int length)
{
    double s = 0.0, c = 0.0;
    for (int i = from; i < from + length; ++i)
    {
        const auto w = 2.0 * kPi * hz * i / kRate;
        s += x.getSample (channel, i) * std::sin (w);
        c += x.getSample (channel, i) * std::cos (w);
    }
    return 2.0 * std::sqrt (s * s + c * c) / length;
}

inline double rms (const juce::AudioBuffer<float>& x, int channel, int from, int length)
{
    double sum = 0.0;
    for (int i = from; i < from + length; ++i)
        sum += (double) x.getSample (channel, i) * x.getSample (channel, i);
    return std::sqrt (sum / std::max (1, length));
}
} // namespace tarvo::test::acceptance
