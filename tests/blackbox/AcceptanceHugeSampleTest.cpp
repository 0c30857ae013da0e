// One sample that no signal carries, as a glitching plug-in upstream may send: NaN, infinity, or a
// finite value far above any real level (1e5, 1e30, the largest float). In a -12 dBFS sine on the
// main input, or on the external side chain that keys the unit, it counts as silence: from the
// block after the spike on, every block of the output is within 1 dB (RMS) of the clean render.
// Kept in the coupling filters and the gain-reduction memory, a finite spike used to pull the
// output down by 30 to 60 dB for seconds.
//
// Real material, however hot, is untouched: a +24 dBFS burst renders as recorded (fingerprints as
// in the engine's golden renders; TARVO_GOLDEN_PRINT=1 prints them instead of checking).
#include "tests/blackbox/AcceptanceSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tarvo::test::acceptance
{
namespace
{
constexpr int kBlock = 512;
constexpr int kSpikeAt = 24000 + 100;   // inside block 47
constexpr double kSeconds = 1.5;

enum class Path { mainInput, sidechain };

struct Spike
{
    const char* name;
    float value;
};

constexpr Spike kSpikes[] = {
    { "1e5", 1.0e5f },
    { "-1e30", -1.0e30f },
    { "largest", std::numeric_limits<float>::max() },
    { "NaN", std::numeric_limits<float>::quiet_NaN() },
    { "infinity", std::numeric_limits<float>::infinity() },
};

std::unique_ptr<host::HostedPlugin> loadAndConfigure (Format format, Path path)
{
    auto plugin = loadBuilt (format);
    if (plugin != nullptr)
        configure (*plugin, nominal ({ { "input", 18.0f }, { "scExt", path == Path::sidechain ? 1.0f : 0.0f } }),
                   { 2, 2, path == Path::sidechain ? 2 : 0 });
    return plugin;
}

juce::AudioBuffer<float> renderWith (Format format, Path path, const juce::AudioBuffer<float>& main,
                                     const juce::AudioBuffer<float>& key)
{
    auto plugin = loadAndConfigure (format, path);
    if (plugin == nullptr)
        return {};
    return render (*plugin, main, path == Path::sidechain ? &key : nullptr, kBlock);
}

class HugeSample : public testing::TestWithParam<std::tuple<Format, Path>> {};

TEST_P (HugeSample, CountsAsSilenceFromTheNextBlockOn)
{
    const auto [format, path] = GetParam();
    const auto tone = sine (1000.0, -12.0, kSeconds);
    const auto key = sine (300.0, -6.0, kSeconds);
    const auto clean = renderWith (format, path, tone, key);
    ASSERT_EQ (clean.getNumSamples(), tone.getNumSamples());

    for (const auto& spike : kSpikes)
    {
        auto main = tone, spikedKey = key;
        (path == Path::mainInput ? main : spikedKey).setSample (0, kSpikeAt, spike.value);
        const auto out = renderWith (format, path, main, spikedKey);
        ASSERT_EQ (out.getNumSamples(), clean.getNumSamples());

        for (int start = (kSpikeAt / kBlock + 1) * kBlock; start + kBlock <= out.getNumSamples(); start += kBlock)
            for (int ch = 0; ch < 2; ++ch)
            {
                const auto level = dB (rms (out, ch, start, kBlock));
                const auto reference = dB (rms (clean, ch, start, kBlock));
                ASSERT_NEAR (level, reference, 1.0) << spike.name << ": block from sample " << start << ", channel " << ch;
            }
    }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndPaths, HugeSample,
                          testing::Combine (testing::Values (Format::vst3, Format::clap),
                                            testing::Values (Path::mainInput, Path::sidechain)),
                          [] (const auto& info)
                          {
                              return std::string (formatName (std::get<0> (info.param)))
                                     + (std::get<1> (info.param) == Path::mainInput ? "_mainInput" : "_sidechain");
                          });

// Per channel: energy, a sum with a fixed pseudo-random sign per sample, and four probe samples
// (two inside the burst).
using Fingerprint = std::array<double, 12>;
constexpr std::array<int, 4> kProbes { 9000, 14500, 19000, 30000 };

Fingerprint fingerprintOf (const juce::AudioBuffer<float>& out)
{
    Fingerprint f {};
    juce::Random signs (4711);
    for (int ch = 0; ch < 2; ++ch)
    {
        double energy = 0.0, signedSum = 0.0;
        for (int i = 0; i < out.getNumSamples(); ++i)
        {
            const double v = out.getSample (ch, i);
            energy += v * v;
            signedSum += signs.nextBool() ? v : -v;
        }
        auto* row = f.data() + ch * 6;
        row[0] = energy;
        row[1] = signedSum;
        for (size_t p = 0; p < kProbes.size(); ++p)
            row[2 + p] = out.getSample (ch, kProbes[p]);
    }
    return f;
}

// Recorded before the input sanity test existed (both formats alike). Tolerances as in the engine's golden renders:
// float rounding of an equivalent computation only.
// clang-format off
constexpr Fingerprint kBurstGolden { 1152.51288, 64.559411, 0.052733276, 0.0796744823, -0.52628231, -0.00673934072,
                                     1152.51288, -29.6433879, 0.052733276, 0.0796744823, -0.52628231, -0.00673934072 };
// clang-format on

double toleranceFor (size_t index, double golden)
{
    const auto slot = index % 6;
    return slot < 2 ? 1.0e-4 + 2.0e-5 * std::abs (golden) : 2.0e-5;
}

class HotMaterial : public EachFormat {};

TEST_P (HotMaterial, APlusTwentyFourDecibelBurstRendersAsRecorded)
{
    configure (*plugin, nominal ({ { "input", 6.0f } }));
    auto input = sine (1000.0, -12.0, 0.8);
    const auto burst = sine (1000.0, 24.0, 0.8);
    for (int ch = 0; ch < 2; ++ch)
        input.copyFrom (ch, samples (0.25), burst, ch, samples (0.25), samples (0.15));
    const auto actual = fingerprintOf (render (*plugin, input, nullptr, kBlock));

    if (std::getenv ("TARVO_GOLDEN_PRINT") != nullptr)
    {
        std::printf ("%s burst: {", formatName (GetParam()));
        for (size_t i = 0; i < actual.size(); ++i)
            std::printf ("%s%.9g", i == 0 ? " " : ", ", actual[i]);
        std::printf (" }\n");
        return;
    }
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], kBurstGolden[i], toleranceFor (i, kBurstGolden[i])) << "value " << i;
}

TARVO_FOR_EACH_FORMAT (HotMaterial);
} // namespace
} // namespace tarvo::test::acceptance
