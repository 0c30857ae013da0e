// A host may start a new audio thread at any time (a new device, a render) and send parameter
// changes in its very first blocks. Nothing on that path may allocate, not even the block of
// thread-local storage the dynamic linker gives a plug-in library loaded with dlopen on a thread's
// first access to it.
#include "tests/blackbox/AllocationCounter.h"
#include "tests/support/PluginFixture.h"

#include <thread>

namespace tarvo::test
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 256;
constexpr int blocks = 4;

// Each block comes with host changes of a few continuous parameters and a switch (plain values).
struct HostChange
{
    const char* id;
    float first, step;
};
constexpr HostChange changes[] { { "input", 10.0f, 3.0f }, { "output", 20.0f, -2.0f }, { "mix", 80.0f, 5.0f },
                                 { "ratio4", 1.0f, 0.0f } };
} // namespace

class FreshAudioThread : public EachFormat {};

TEST_P (FreshAudioThread, TakesHostParameterChangesInItsFirstBlocksWithoutAllocating)
{
    ASSERT_TRUE (countPluginAllocations());
    ASSERT_TRUE (plugin->prepare (rate, blockSize, false));
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    plugin->process (block, nullptr, {}, false); // the host's own thread has run a block before

    std::size_t allocations = 0;
    std::thread audioThread ([&]
    {
        for (int b = 0; b < blocks; ++b)
        {
            const AllocationCounter counter;
            for (const auto& change : changes)
                plugin->setParameter (change.id, change.first + change.step * static_cast<float> (b));
            plugin->process (block, nullptr, {}, false);
            allocations += counter.count();
        }
    });
    audioThread.join();

    EXPECT_EQ (allocations, 0u);
    EXPECT_FLOAT_EQ (plugin->getParameter ("input"), 10.0f + 3.0f * (blocks - 1)); // the changes did arrive
}

TARVO_FOR_EACH_FORMAT (FreshAudioThread);
} // namespace tarvo::test
