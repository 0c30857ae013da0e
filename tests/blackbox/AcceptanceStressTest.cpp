// Two minutes of audio per format, thirty seconds at each of the block sizes 1, 17, 512 and 4096,
// with every automatable parameter automated at random: the output stays finite and within the
// engine's clip ceiling, and processing allocates nothing.
//
// Allocations are counted in the plug-in library itself (see AllocationCounter), so the host's
// own do not count. For the VST3 this includes JUCE's wrapper, which the build patches (JUCE
// 7.0.5 copies each input bus's channel mapping, a std::vector, on every block).
//
// The ceiling: the engine's output soft clipper bends everything above +15 dBFS towards
// 10^1.05 = 11.2202 (+21 dBFS) and never passes it; the processor's own output ceiling is off by
// default. The programme is the renderer's drums and chord at gains from silence to +12 dB in
// 2.5 s stretches (the silent ones long enough for the silence handling to kick in), with the
// same programme, reversed, at the side-chain input.
#include "tests/blackbox/AcceptanceSupport.h"
#include "tests/blackbox/AllocationCounter.h"

#include <tuple>

namespace tarvo::test::acceptance
{
namespace
{
constexpr double kSeconds = 30.0;
constexpr double kStretchSeconds = 2.5;
constexpr int kChangeEvery = 480;   // samples between automation changes (10 ms)
constexpr float kClipCeiling = 11.2202f;
constexpr int kBlockSizes[] = { 1, 17, 512, 4096 };

// Three parameters at a time move to random values within their ranges.
class RandomAutomation
{
public:
    RandomAutomation (host::HostedPlugin& p, int seed) : plugin (p), random (seed)
    {
        for (const auto& info : plugin.parameters())
            if (info.automatable)
                parameters.push_back (info);
    }

    void step()
    {
        for (int k = 0; k < 3; ++k)
        {
            const auto& info = parameters[(size_t) random.nextInt ((int) parameters.size())];
            auto value = info.minValue + random.nextFloat() * (info.maxValue - info.minValue);
            if (info.numSteps > 0)
                value = std::round (value);
            plugin.setParameter (info.id, value);
        }
    }

    std::size_t count() const { return parameters.size(); }

private:
    host::HostedPlugin& plugin;
    juce::Random random;
    std::vector<host::ParameterInfo> parameters;
};

class Stress : public testing::TestWithParam<std::tuple<Format, int>> {};

TEST_P (Stress, RandomAutomationStaysFiniteBoundedAndAllocationFree)
{
    const auto [format, blockSize] = GetParam();
    auto plugin = loadBuilt (format);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (countPluginAllocations());
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 2 }));
    ASSERT_TRUE (plugin->prepare (kRate, blockSize, false));

    RandomAutomation automation (*plugin, blockSize);
    ASSERT_EQ (automation.count(), 67u);

    const auto programme = host::makeDefaultSignal (kRate, 4.0);
    const int length = programme.getNumSamples();
    juce::Random random (7);
    const float gains[] = { 0.0f, 0.05f, 1.0f, 4.0f };
    float gain = 1.0f;

    juce::AudioBuffer<float> block (2, blockSize), key (2, blockSize);
    std::size_t allocations = 0;
    const int total = samples (kSeconds), stretch = samples (kStretchSeconds);
    int nextChange = 0;
    for (int start = 0; start < total; start += blockSize)
    {
        if (start % stretch < blockSize)
            gain = gains[random.nextInt (4)];
        if (start >= nextChange)
        {
            automation.step();
            nextChange += kChangeEvery;
        }
        if (start % samples (0.5) < blockSize)
            plugin->pumpMessages (1);   // the plug-in's timer: latency reports, unit link, stereo split

        for (int i = 0; i < blockSize; ++i)
        {
            const auto t = (start + i) % length;
            for (int ch = 0; ch < 2; ++ch)
            {
                block.setSample (ch, i, gain * programme.getSample (ch, t));
                key.setSample (ch, i, programme.getSample (1 - ch, length - 1 - t));
            }
        }

        {
            const AllocationCounter counter;
            plugin->process (block, &key, {}, false);
            allocations += counter.count();
        }

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const auto y = block.getSample (ch, i);
                ASSERT_TRUE (std::isfinite (y)) << "sample " << start + i << ", channel " << ch;
                ASSERT_LE (std::abs (y), kClipCeiling) << "sample " << start + i << ", channel " << ch;
            }
    }
    EXPECT_EQ (allocations, 0u);

    // The counter does see the plug-in's allocations where it makes them.
    const AllocationCounter counter;
    const auto state = plugin->getState();
    EXPECT_GT (counter.count(), 0u);
}

// With the side chain off and on, processed and bypassed: JUCE 7.0.5's wrapper, unpatched,
// allocates once per input bus and block.
TEST (Vst3Blocks, ProcessWithoutAllocating)
{
    auto plugin = loadBuilt (Format::vst3);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (countPluginAllocations());
    for (const int sidechain : { 0, 2 })
    {
        ASSERT_TRUE (plugin->setLayout ({ 2, 2, sidechain }));
        ASSERT_TRUE (plugin->prepare (kRate, 512, false));
        juce::AudioBuffer<float> block (2, 512), key (2, 512);
        block.clear();
        key.clear();
        plugin->process (block, &key, {}, false);

        const AllocationCounter counter;
        for (int i = 0; i < 10; ++i)
            plugin->process (block, &key, {}, i >= 5);
        EXPECT_EQ (counter.count(), 0u) << "side chain " << sidechain;
    }
}

INSTANTIATE_TEST_SUITE_P (FormatsAndBlockSizes, Stress,
                          testing::Combine (testing::Values (Format::vst3, Format::clap), testing::ValuesIn (kBlockSizes)),
                          [] (const auto& info)
                          {
                              return std::string (formatName (std::get<0> (info.param))) + "_block"
                                     + std::to_string (std::get<1> (info.param));
                          });
} // namespace
} // namespace tarvo::test::acceptance
