/*
 * Tests the processor's parameter and undo plumbing, plus its layout and identity checks.
 * setPlainValue clamps and snaps a plain value, then writes it as one complete host-visible
 * gesture, or writes nothing when the result would not change. Each user gesture becomes one undo
 * step. Writes from another thread are ignored, and writes made while applyingState is set open no
 * step until beginUndoStep closes them as one. The Processor fixture gives every test a fresh
 * processor with helpers that reach parameters by ID.
 */
#include "processor/TarvoProcessor.h"
#include "tests/support/MessageQueue.h"
#include "tests/support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <thread>

namespace tarvo::test
{
namespace
{
// Counts what a host would see of the processor's parameter writes.
struct GestureCounter final : juce::AudioProcessorParameter::Listener
{
    // Every value notification counts as a change. Gesture starts and ends are counted separately
    // through the bool.
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    int changes = 0, begins = 0, ends = 0;
};

class Processor : public testing::Test
{
protected:
    // The ID must name an existing parameter, because the returned pointer is dereferenced
    // directly.
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
    // The raw value is in plain units (dB, ms and so on), not the host's 0 to 1 range.
    float plainOf (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }

    // What a control in the editor does: one complete gesture.
    void userGesture (const char* id, float plain)
    {
        auto& p = param (id);
        p.beginChangeGesture();
        // convertTo0to1 maps the plain value into the normalised value that setValueNotifyingHost
        // takes.
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
        p.endChangeGesture();
    }

    // The number of undo descriptions stands in for the number of undo steps.
    int undoSteps() { return processor.undoManager.getUndoDescriptions().size(); }

    TarvoProcessor processor;
};
} // namespace

TEST_F (Processor, SetPlainValueWritesOneSnappedGestureOrNothing)
{
    struct Case
    {
        const char* id;
        float requested;
        bool written;
        float result;
    };
    // The cases show a maximum of 48 on input and a 0.01 step (12.344 becomes 12.34). They show no
    // write when snapping lands on the current value (12.341). On scHpf, 12 moves up to 20 and 9
    // falls to 0 (off). A NaN on output is rejected and output keeps 12.6.
    const Case cases[] = {
        { "input", 60.0f, true, 48.0f },      // clamped to the range
        { "input", 12.344f, true, 12.34f },   // snapped to the step
        { "input", 12.341f, false, 12.34f },  // snaps to the value it already has
        { "attack", 5.0f, true, 20.0f },
        { "scHpf", 12.0f, true, 20.0f },      // the off-or-log range's own legal value
        { "scHpf", 9.0f, true, 0.0f },
        { "scHpf", 0.0f, false, 0.0f },
        { "era", 2.4f, true, 2.0f },
        { "ratio2", 0.7f, true, 1.0f },
        { "unitSerial", 2020.2f, true, 2020.0f },
        { "output", std::nanf (""), false, 12.6f },
        { "output", 12.6f, false, 12.6f },
    };
    for (const auto& c : cases)
    {
        GestureCounter counter;
        // The listener is attached only around the call, so each case counts only its own write.
        param (c.id).addListener (&counter);
        EXPECT_EQ (processor.setPlainValue (c.id, c.requested), c.written) << c.id << " " << c.requested;
        param (c.id).removeListener (&counter);

        const auto expected = c.written ? 1 : 0;
        EXPECT_EQ (counter.begins, expected) << c.id;
        EXPECT_EQ (counter.changes, expected) << c.id;
        EXPECT_EQ (counter.ends, expected) << c.id;
        EXPECT_NEAR (plainOf (c.id), c.result, 1.0e-4f) << c.id;
    }
    // An unknown ID writes nothing and returns false.
    EXPECT_FALSE (processor.setPlainValue ("noSuchParameter", 1.0f));
}

TEST_F (Processor, WritesAndUndoStepsOnlyOnTheMessageThread)
{
    const auto stepsBefore = undoSteps();
    // Both calls are made off the message thread. Afterwards input still holds its starting 28 and
    // the undo step count is unchanged.
    std::thread other ([this]
    {
        processor.setPlainValue ("input", 10.0f);
        processor.beginUndoStep();
    });
    other.join();
    EXPECT_FLOAT_EQ (plainOf ("input"), 28.0f);
    EXPECT_EQ (undoSteps(), stepsBefore);
}

TEST_F (Processor, EachUserGestureIsOneUndoStep)
{
    const auto stepsBefore = undoSteps();
    // Three separate gestures, two of them on the same parameter, still make three steps.
    userGesture ("input", 10.0f);
    userGesture ("input", 20.0f);
    userGesture ("mix", 50.0f);
    EXPECT_EQ (undoSteps(), stepsBefore + 3);

    // Undo runs in reverse order: mix returns to 100 first, then input to 10, then input to its
    // starting 28.
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plainOf ("mix"), 100.0f);
    EXPECT_FLOAT_EQ (plainOf ("input"), 20.0f);
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plainOf ("input"), 10.0f);
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plainOf ("input"), 28.0f);
}

TEST_F (Processor, WritesWhileApplyingStateOpenNoUndoStep)
{
    // A step is begun before the count is taken, so the count already includes anything that call
    // closes. The one step expected later can then come only from the writes below.
    processor.beginUndoStep();
    const auto stepsBefore = undoSteps();

    // While applyingState is set, plain writes and even a complete user gesture add no undo step
    // of their own.
    processor.applyingState = true;
    processor.setPlainValue ("input", 10.0f);
    processor.setPlainValue ("output", 0.0f);
    userGesture ("attack", 100.0f);
    processor.applyingState = false;
    EXPECT_EQ (undoSteps(), stepsBefore);

    // The writer closes the whole set as one step.
    processor.beginUndoStep();
    // This beginUndoStep closes all three writes as a single step. One undo then restores input,
    // output and attack together.
    EXPECT_EQ (undoSteps(), stepsBefore + 1);
    processor.undoManager.undo();
    EXPECT_FLOAT_EQ (plainOf ("input"), 28.0f);
    EXPECT_FLOAT_EQ (plainOf ("output"), 12.6f);
    EXPECT_NEAR (plainOf ("attack"), 250.0f, 0.01f);
}

TEST_F (Processor, DualUnitLeavingOffReleasesUnitLinkWithinOneTick)
{
    // One tick of the processor's timer, run here rather than waited for, then what it posted.
    const auto oneTick = [this]
    {
        // The timer's callback runs directly through the test access class. drainPostedMessages
        // then runs what it posted to the message thread and must report success.
        TarvoProcessorTestAccess::timerTick (processor);
        ASSERT_TRUE (drainPostedMessages());
    };

    // A host automation write with no gesture turns dualUnit to 1. One tick must then have set
    // unitLink to 0.
    param ("dualUnit").setValueNotifyingHost (param ("dualUnit").convertTo0to1 (1.0f)); // host automation
    oneTick();
    EXPECT_FLOAT_EQ (plainOf ("unitLink"), 0.0f);

    // Moving between Serial and Parallel leaves the link alone.
    userGesture ("unitLink", 1.0f);
    // unitLink is set to 1 by a gesture, and dualUnit moves from 1 to 2. After a tick the link is
    // still 1.
    param ("dualUnit").setValueNotifyingHost (param ("dualUnit").convertTo0to1 (2.0f));
    oneTick();
    EXPECT_FLOAT_EQ (plainOf ("unitLink"), 1.0f);
}

TEST_F (Processor, VuCalibrationIsClamped)
{
    // Indices clamp to the range 0 to 4: -3 is stored as 0 and 9 as 4.
    const std::pair<int, int> cases[] = { { -3, 0 }, { 0, 0 }, { 2, 2 }, { 4, 4 }, { 9, 4 } };
    for (const auto& [index, stored] : cases)
    {
        processor.vuCalibration.storeClamped (index);
        EXPECT_EQ (processor.vuCalibration.load(), stored) << index;
    }
}

TEST_F (Processor, BusLayouts)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set in, out, sidechain;
        bool withSidechainBus, accepted;
    };
    // Accepted: stereo to stereo, mono to mono, mono to stereo, each with a sidechain that is
    // disabled or matches a supported set, and stereo with no sidechain bus at all. Rejected: an
    // output narrower than the input, a disabled main input, 5.1 on the main buses, or a 5.1
    // sidechain.
    const Case cases[] = {
        { Set::stereo(), Set::stereo(), Set::disabled(), true, true },
        { Set::mono(), Set::mono(), Set::mono(), true, true },
        { Set::mono(), Set::stereo(), Set::stereo(), true, true },
        { Set::stereo(), Set::stereo(), {}, false, true },
        { Set::stereo(), Set::mono(), Set::disabled(), true, false },
        { Set::disabled(), Set::stereo(), Set::disabled(), true, false },
        { Set::create5point1(), Set::create5point1(), Set::disabled(), true, false },
        { Set::stereo(), Set::stereo(), Set::create5point1(), true, false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.in);
        if (c.withSidechainBus)
            layout.inputBuses.add (c.sidechain);
        layout.outputBuses.add (c.out);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " / " << c.out.getDescription() << " / " << c.sidechain.getDescription();
    }
}

TEST_F (Processor, HasItsNameAndAnEditor)
{
    EXPECT_EQ (processor.getName(), "TARVO-20");
    EXPECT_TRUE (processor.hasEditor());
    // The editor is owned here and reset before the test body ends. It is therefore deleted while
    // its processor, a fixture member, still exists.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getAudioProcessor(), &processor);
    editor.reset();
}

// The audio thread reads every parameter through one handle each; a missing or doubled entry
// would leave a parameter unread.
TEST (ParameterHandles, CoverEveryParameterOnce)
{
    TarvoProcessor processor;
    // The handles struct holds only atomic<float> pointers. The static_assert confirms that its
    // size is an exact multiple of one pointer, so it can be read as an array.
    const auto handles = tarvo::takeParameterHandles (processor.parameters);

    constexpr auto count = sizeof (handles) / sizeof (std::atomic<float>*);
    static_assert (count * sizeof (std::atomic<float>*) == sizeof (handles));
    std::atomic<float>* asArray[count];
    std::memcpy (asArray, &handles, sizeof (handles));

    std::set<std::atomic<float>*> expected;
    // Expected handles come from every parameter that carries an ID, looked up the same way the
    // audio thread's handles point at their values.
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            expected.insert (processor.parameters.getRawParameterValue (withId->getParameterID()));

    const std::set<std::atomic<float>*> taken (asArray, asArray + count);
    // Comparing the count catches a doubled handle, which the set would collapse into one entry.
    // Comparing the sets catches a missing or wrong one.
    EXPECT_EQ (count, expected.size());
    EXPECT_EQ (taken, expected);
}
} // namespace tarvo::test
