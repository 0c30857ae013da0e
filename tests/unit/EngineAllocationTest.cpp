// The audio thread never allocates: update and process on a prepared engine, through switches,
// cross-fades and every routing, make no heap allocation.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool countingAllocations = false;
std::atomic<int> allocationsSeen { 0 };

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationsSeen;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

TEST (EngineAllocation, UpdateAndProcessNeverAllocate)
{
    EngineSettings s;
    s.oversampling = 1;
    Engine engine;
    engine.prepare (kEngineTestRate, 256, s);

    const auto in = noise (3000, 0.5f, 11);
    juce::AudioBuffer<float> buffer (2, 3000), key (2, 3000), mono (1, 100);
    EngineSettings variants[6] = { s, s, s, s, s, s };
    variants[1].oversampling = 2;
    variants[1].catchMs = 1.0f;
    variants[2].stereoMode = 2;
    variants[2].stereoSplit = true;
    variants[2].dualUnit = 1;
    variants[2].nukeBlend = 0.5f;
    variants[3].dualUnit = 2;
    variants[3].externalSidechain = true;
    variants[3].delta = true;
    variants[3].noise = true;
    variants[3].autoGain = true;
    variants[4].renderOversampling = 3;
    variants[5].tracking = true;

    countingAllocations = true;
    for (int round = 0; round < 12; ++round)
    {
        engine.update (variants[round % 6], round % 4 == 3);
        for (int ch = 0; ch < 2; ++ch)
        {
            buffer.copyFrom (ch, 0, in.data(), 3000);
            key.copyFrom (ch, 0, in.data(), 3000);
        }
        engine.process (buffer, 2, &key);
        mono.copyFrom (0, 0, in.data(), 100);
        engine.process (mono, 1, nullptr);
    }
    countingAllocations = false;
    EXPECT_EQ (allocationsSeen.load(), 0);
}
} // namespace
} // namespace tarvo
