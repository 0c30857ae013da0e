// The audio thread never allocates: update and process on a prepared engine, through switches,
// cross-fades and every routing, make no heap allocation.

#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// The flag is per thread, so only allocations made on the test's own thread while it is set are
// counted.
thread_local bool countingAllocations = false;
std::atomic<int> allocationsSeen { 0 };

// Size 0 is raised to 1 so a distinct non-null pointer comes back. A failed malloc throws, as a
// throwing new must.
void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationsSeen;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// posix_memalign needs an alignment of at least sizeof (void*), so smaller requested alignments
// are raised to that. Its blocks can be released with free, which every delete here uses.
void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (countingAllocations)
        ++allocationsSeen;
    void* p = nullptr;
    const auto a = std::max (static_cast<std::size_t> (alignment), sizeof (void*));
    if (posix_memalign (&p, a, size == 0 ? 1 : size) == 0)
        return p;
    throw std::bad_alloc();
}
} // namespace

// Every form of new and delete is replaced, so no allocation made by one runtime's new (a
// sanitizer's, for instance) is freed by this file's delete.
void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms wrap the throwing path and turn bad_alloc into nullptr.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (const std::bad_alloc&) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept { return operator new (size, tag); }
void* operator new (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return allocateAligned (size, alignment); }
void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, alignment); } catch (const std::bad_alloc&) { return nullptr; }
}
void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept
{
    return operator new (size, alignment, tag);
}
// Every block comes from malloc or posix_memalign, so every delete form just calls free and
// ignores the size and alignment it is given.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

// Each round applies one of six settings variants, so every variant is met twice in 12 rounds.
// update's second argument is true on rounds 3, 7 and 11. Each round then processes 3000 stereo
// samples with a side-chain key, more than the 256 prepared for, and 100 mono samples without a
// key.
TEST (EngineAllocation, UpdateAndProcessNeverAllocate)
{
    EngineSettings s = settingsAtTestLevels();
    s.oversampling = 1;
    Engine engine;
    engine.prepare (kEngineTestRate, 256, s);

    const auto in = noise (3000, 0.5f, 11);
    // Buffers are sized before counting starts. Inside the loop copyFrom only writes into them.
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

    // Counting covers only the loop; the engine, buffers and variants were all created before.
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
