#include "tests/support/MessageQueue.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/StateChunks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace tarvo::test
{
namespace
{
juce::MemoryBlock chunkWith (const char* presetName, float input, int dualUnit, int activeSlot)
{
    TarvoProcessor source;
    source.setPlainValue ("input", input);
    source.setPlainValue ("unitLink", 1.0f);
    source.setPlainValue ("dualUnit", static_cast<float> (dualUnit));
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);

    // The same document with its own preset name and active slot.
    auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), static_cast<int> (chunk.getSize()));
    xml->setAttribute ("presetName", presetName);
    xml->getChildByName ("SLOTS")->setAttribute ("activeSlot", activeSlot);
    xml->getChildByName ("SLOTS")->getChildElement (0)->setAttribute ("index", activeSlot);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*xml, edited);
    return edited;
}

// What the host threads left for the message thread is done: the processor's timer has applied it
// and stopped, and every message posted meanwhile has been delivered.
::testing::AssertionResult messageThreadCaughtUp (TarvoProcessor& processor)
{
    if (! waitFor ([&processor] { return Access::timerAtRest (processor); },
                   [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); }))
        return ::testing::AssertionFailure() << "the processor's timer never stopped";
    if (! drainPostedMessages())
        return ::testing::AssertionFailure() << "the posted messages were never delivered";
    return ::testing::AssertionSuccess();
}

juce::MemoryBlock chunkWithOversampling (int osIndex)
{
    TarvoProcessor source;
    source.setPlainValue ("os", static_cast<float> (osIndex));
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    return chunk;
}
} // namespace

// Hosts save and restore on threads of their own while the message thread runs the processor's
// timer, the parameter state's flush and whatever the editor asks for. A restore that swapped the
// parameter state's tree on the host's thread could deadlock against a gesture end here; built
// with -fsanitize=thread this test also shows whether the sharing is free of data races.
TEST (StateOnAHostThread, RestoreAndSaveWhileTheTimerRuns)
{
    TarvoProcessor processor;
    const juce::MemoryBlock chunks[] = { chunkWith ("Kick Parallel Smack", 5.0f, 0, 1),
                                         chunkWith ("Something Of My Own", 20.0f, 1, 2) };
    constexpr int rounds = 60;

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 0; i < rounds; ++i)
        {
            const auto& chunk = chunks[i % 2];
            processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            juce::Thread::sleep (2);
        }
        done = true;
    });

    // The message thread meanwhile: timer ticks, the editor's preset display and knob moves (each
    // gesture end closes an undo step under the parameter state's lock), a save of its own.
    auto* mix = processor.parameters.getParameter ("mix");
    juce::Random random (11);
    while (! done)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        const auto preset = processor.presets().getCurrentPreset();
        EXPECT_TRUE (preset.name == "Kick Parallel Smack" || preset.name == "Something Of My Own" || preset.name == "Default")
            << preset.name;
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        for (int move = 0; move < 50; ++move)
        {
            mix->beginChangeGesture();
            mix->setValueNotifyingHost (random.nextFloat());
            mix->endChangeGesture();
        }
    }
    host.join();
    ASSERT_TRUE (messageThreadCaughtUp (processor));

    // The last restore wins everywhere.
    const auto doc = documentOf (processor);
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "Something Of My Own");
    EXPECT_EQ (processor.presets().getCurrentPreset().index, -1);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("input")->load(), 20.0f);
    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("dualUnit")->load(), 1.0f);
    EXPECT_EQ (doc->getChildByName ("SLOTS")->getStringAttribute ("activeSlot"), "2");
}

// A host's three threads at once: its audio thread processes blocks, its own thread restores states
// of different oversampling (the latency changes under the audio thread) and saves, and the
// message thread runs the timer that reports the latency the audio thread found. Built with
// -fsanitize=thread this shows the latency hand-over free of data races; in any build the host
// ends with the latency of the last restore.
TEST (StateOnAHostThread, AudioRunsWhileTheHostRestoresAndTheTimerReportsLatency)
{
    TarvoProcessor processor;
    const juce::MemoryBlock chunks[] = { chunkWithOversampling (0), chunkWithOversampling (2) };
    constexpr int blockSize = 256;
    prepare (processor, 48000.0, blockSize);

    std::atomic<bool> hostDone { false }, audioDone { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        auto buffer = processBuffer (processor, blockSize);
        juce::MidiBuffer midi;
        for (juce::int64 t = 0; ! audioDone; t += blockSize)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (ch, i, 0.3f * std::sin (0.01f * static_cast<float> (t + i)));
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });
    std::thread host ([&]
    {
        for (int i = 0; i < 40; ++i) // ends on the 4x state
        {
            restore (processor, chunks[i % 2]);
            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            juce::Thread::sleep (3);
        }
        hostDone = true;
    });

    while (! hostDone)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    host.join();
    // A few blocks more with the last state, the timer ticking meanwhile.
    for (const auto until = blocks.load() + 8; blocks.load() < until;)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    audioDone = true;
    audio.join();
    ASSERT_TRUE (messageThreadCaughtUp (processor)); // the timer reports the last latency

    EXPECT_FLOAT_EQ (processor.parameters.getRawParameterValue ("os")->load(), 2.0f);
    EXPECT_GT (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.getLatencySamples(), Access::engine (processor).getLatencySamples());
}
} // namespace tarvo::test
