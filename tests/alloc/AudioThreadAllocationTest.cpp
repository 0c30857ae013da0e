// The audio thread never allocates and never locks: every path of processBlock and
// processBlockBypassed, counted after prepareToPlay, at any block size and sample rate.
#include "tests/alloc/AllocationCounter.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarvo::test
{
namespace
{
struct Layout
{
    int mainIn, mainOut, sidechain;
};

// Buffers and MIDI are made before counting starts, as a host has them ready.
struct HostBlocks
{
    HostBlocks (TarvoProcessor& p, int maxSamples)
    {
        // A little room to spare: JUCE's constructor books fewer bytes than setSize later asks for.
        audio = processBuffer (p, maxSamples + 16);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 100), 0);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.5f), 1);
        midi.ensureSize (256);
        spareMidi = midi;
    }

    // One block of n samples: a tone, silence, or a tone with NaN and infinity in it.
    juce::AudioBuffer<float>& fill (int n, int kind)
    {
        audio.setSize (audio.getNumChannels(), n, false, false, true);
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < n; ++i)
                audio.setSample (ch, i, kind == 0 ? 0.0f : 0.4f * std::sin (0.05f * static_cast<float> (i + ch)));
        if (kind == 2 && n > 2)
        {
            audio.setSample (0, 1, std::numeric_limits<float>::quiet_NaN());
            audio.setSample (audio.getNumChannels() - 1, 2, std::numeric_limits<float>::infinity());
        }
        return audio;
    }

    juce::MidiBuffer& freshMidi()
    {
        midi.clear(); // keeps its storage, which is already large enough
        midi.addEvents (spareMidi, 0, -1, 0);
        return midi;
    }

    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi, spareMidi;
};

// Settings that make the engine switch: the catch lookahead (a latency change), the oversampling
// rate, and the topology (parallel units, split M-S). Plain values: moved, then back at rest.
struct EngineMove
{
    const char* id;
    float moved, rest;
};
constexpr EngineMove engineMoves[] { { "catch", 1.0f, 0.0f }, { "os", 2.0f, 1.0f }, { "dualUnit", 2.0f, 0.0f },
                                     { "stereoMode", 2.0f, 0.0f }, { "stereoSplit", 1.0f, 0.0f } };

// Normal blocks, a fade out, full bypass, a fade back in, the engine's switches, bad samples, and
// enough silence to put the engine to sleep and wake it again. Returns whether it slept.
bool playEveryPath (TarvoProcessor& p, HostBlocks& host, int n, double rate)
{
    auto play = [&] (int samples, int kind, bool bypassed)
    {
        auto& buffer = host.fill (samples, kind);
        auto& midi = host.freshMidi();
        if (bypassed)
            p.processBlockBypassed (buffer, midi);
        else
            p.processBlock (buffer, midi);
    };

    for (int i = 0; i < 4; ++i)
        play (n, 1, false);
    play (n, 2, false);
    for (int i = 0; i < 3; ++i)
        play (n, 1, true);
    play (n, 2, true);
    for (const auto& move : engineMoves)
        setRaw (p, move.id, move.moved);
    for (int i = 0; i < 3; ++i)
        play (n, 1, false);
    for (const auto& move : engineMoves)
        setRaw (p, move.id, move.rest); // and back, which the silence below runs through

    const auto silentBlocks = n > 0 ? static_cast<int> (1.6 * std::max (rate, 20000.0) / n) + 2 : 3;
    for (int i = 0; i < silentBlocks; ++i)
        play (n, 0, false);
    // The engine sleeps once its gain reduction has released all the way, some seconds later:
    // that much more silence in long blocks, then blocks of n asleep, then the tone wakes it.
    constexpr int longBlock = 4096;
    for (int i = 0; i < static_cast<int> (20.0 * rate / longBlock) && ! Access::sleeping (p); ++i)
        play (longBlock, 0, false);
    const auto slept = Access::sleeping (p);
    for (int i = 0; i < 3; ++i)
        play (n, 0, false);
    play (n, 1, false);
    return slept;
}
} // namespace

TEST (AudioThread, NeverAllocatesOrLocks)
{
    const Layout layouts[] { { 2, 2, 0 }, { 1, 2, 2 }, { 2, 2, 1 }, { 1, 1, 0 } };
    const double rates[] { 8000.0, 44100.0, 96000.0, 384000.0 };
    constexpr int preparedBlock = 256;
    const int blockSizes[] { 0, 1, 64, preparedBlock, 3 * preparedBlock + 7, 20000 };

    for (const auto& layout : layouts)
    {
        for (const auto rate : rates)
        {
            TarvoProcessor p;
            ASSERT_TRUE (setLayout (p, layout.mainIn, layout.mainOut, layout.sidechain));
            setRaw (p, "scExt", layout.sidechain > 0 ? 1.0f : 0.0f);
            prepare (p, rate, preparedBlock);
            HostBlocks host (p, 20000);

            for (const auto n : blockSizes)
            {
                if (n >= 20000 && rate > 8000.0)
                    continue; // one rate is enough for the longest block
                SCOPED_TRACE (testing::Message() << layout.mainIn << " in / " << layout.mainOut << " out / side chain "
                                                 << layout.sidechain << ", " << rate << " Hz, block " << n);
                AudioThreadCounts counted;
                bool slept = false;
                {
                    CountingScope scope;
                    slept = playEveryPath (p, host, n, rate);
                    counted = scope.counts();
                }
                EXPECT_TRUE (slept);
                EXPECT_EQ (counted.allocations, 0u);
                EXPECT_EQ (counted.locks, 0u);
            }
        }
    }
}

// The counter itself must see what it is meant to catch, or the test above proves nothing.
TEST (AudioThread, TheCounterSeesAllocationsAndLocks)
{
    AudioThreadCounts counted;
    {
        CountingScope scope;
        juce::AudioBuffer<float> grown (2, 64);
        std::vector<int> numbers (100);
        juce::CriticalSection lock;
        const juce::ScopedLock held (lock);
        counted = scope.counts();
    }
    EXPECT_GE (counted.allocations, 2u);
    EXPECT_EQ (counted.locks, 1u);
}
} // namespace tarvo::test
