// The processor's 33 ms timer runs only while it has work, and whoever makes the work (the audio
// thread, a host's thread, the message thread) wakes it without the timer running.
#include "tests/support/EventWait.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace tarvo::test
{
namespace
{
using Access = TarvoProcessorTestAccess;

// Runs the message loop until the condition holds.
bool pumpUntil (const std::function<bool()>& condition)
{
    return tarvo::test::waitFor (condition, [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); });
}

float plain (TarvoProcessor& p, const char* id)
{
    auto* parameter = p.parameters.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

void setFromAnotherThread (TarvoProcessor& p, const char* id, float plainValue)
{
    std::thread ([&]
    {
        auto* parameter = p.parameters.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    }).join();
}

class ProcessorTimer : public testing::Test
{
protected:
    void SetUp() override
    {
        processor.prepareToPlay (48000.0, 64);
        ASSERT_TRUE (pumpUntil ([this] { return Access::timerAtRest (processor); }))
            << "a new instance with nothing to do stops its timer";
    }

    TarvoProcessor processor;
};

TEST_F (ProcessorTimer, AParameterChangeOnAnotherThreadRunsTheLinksThenTheTimerStops)
{
    setFromAnotherThread (processor, "dualUnit", 2.0f); // Parallel: Unit Link is released
    EXPECT_TRUE (pumpUntil ([this] { return plain (processor, "unitLink") < 0.5f; }));
    EXPECT_TRUE (pumpUntil ([this] { return Access::timerAtRest (processor); }));
}

TEST_F (ProcessorTimer, AControllerValueFromTheAudioThreadReachesItsParameter)
{
    processor.applyMidiTemplate (21); // controller 25 drives "mix"
    ASSERT_TRUE (pumpUntil ([this] { return Access::timerAtRest (processor); }));

    std::thread ([this]
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 25, 0), 0);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        processor.processBlock (buffer, midi);
    }).join();

    EXPECT_TRUE (pumpUntil ([this] { return plain (processor, "mix") < 0.01f; }));
    EXPECT_TRUE (pumpUntil ([this] { return Access::timerAtRest (processor); }));
}

TEST_F (ProcessorTimer, ALevelMatchKeepsItRunningUntilTheTrimIsSet)
{
    processor.levelMatchAB = true;
    processor.selectSlot (1);
    EXPECT_TRUE (Access::levelMatchDeadlineMs (processor) > 0.0);
    EXPECT_TRUE (pumpUntil ([this] { return Access::timerRunning (processor); }));
    EXPECT_TRUE (pumpUntil ([this] { return Access::levelMatchDeadlineMs (processor) == 0.0; }));
    EXPECT_TRUE (pumpUntil ([this] { return Access::timerAtRest (processor); }));
}
} // namespace
} // namespace tarvo::test
