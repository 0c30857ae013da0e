// Mono in, stereo out, side chain on: the host's buffer gives output 1 and the side chain's first
// channel the same channel. The plug-in must still hear the side chain, not the copied main input.
#include "tests/support/PluginFixture.h"

namespace tarvo::test
{
class MonoSidechain : public EachFormat {};

TEST_P (MonoSidechain, ListeningToTheSideChainHearsItBehindASilentInput)
{
    ASSERT_TRUE (plugin->setLayout ({ 1, 2, 1 }));
    ASSERT_TRUE (plugin->setParameter ("scExt", 1.0f));
    ASSERT_TRUE (plugin->setParameter ("scListen", 1.0f));
    ASSERT_TRUE (plugin->prepare (48000.0, 512, false));

    float loudest = 0.0f;
    for (int block = 0; block < 40; ++block)
    {
        juce::AudioBuffer<float> main (2, 512), sidechain (1, 512);
        main.clear();
        for (int i = 0; i < 512; ++i)
            sidechain.setSample (0, i, 0.5f * std::sin (0.05f * static_cast<float> (block * 512 + i)));
        plugin->process (main, &sidechain, {}, false);
        if (block >= 20) // past any latency and fade
            loudest = std::max (loudest, std::min (main.getMagnitude (0, 0, 512), main.getMagnitude (1, 0, 512)));
    }
    EXPECT_GT (loudest, 0.05f);
}

TARVO_FOR_EACH_FORMAT (MonoSidechain);
} // namespace tarvo::test
