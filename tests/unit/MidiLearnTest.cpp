/*
 * Tests the processor's MIDI controller map: templates that map eight consecutive controllers to
 * parameters, learn mode, clearing, and saving with the state. Each play() sends one audio block
 * carrying the messages, then runs the processor's timer tick by hand and delivers the messages it
 * posted. Values are therefore checked only after the tick, and two values for one controller in a
 * block reach the parameter once. Parameter values are compared as normalised values after
 * snapping to the parameter's own steps.
 */
#include "tests/support/MessageQueue.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/StateChunks.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
namespace
{
// The template maps its base number and the next seven to the listed parameters in order. With
// base 21, attack is 21 + 2 = 23 and mix is 21 + 4 = 25.
constexpr int attackCc = 23; // template 21: input, output, attack, release, mix, era, fetDrive, xfmrDrive
constexpr int mixCc = 25;

// Records every value notified, so the test can count how often a parameter was set.
struct ValueCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool) override {}
    std::vector<float> values;
};

struct ChangeCounter final : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
    int calls = 0;
};

class MidiLearn : public testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (48000.0, 64); }

    // One audio block carrying these messages, then one tick of the processor's timer.
    void play (std::initializer_list<juce::MidiMessage> messages)
    {
        // Messages take sample positions 0, 1, 2 and so on in the order given, inside one
        // 64-sample block.
        juce::MidiBuffer midi;
        int position = 0;
        for (const auto& m : messages)
            midi.addEvent (m, position++);
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        processor.processBlock (buffer, midi);
        // The processor consumes its MIDI, so the buffer must come back empty.
        EXPECT_TRUE (midi.isEmpty()) << "no MIDI is passed on";
        tick();
    }

    // The timer is run here rather than waited for (a loaded machine may not run it for a long
    // time); then the messages it posted (the map's change broadcast) are delivered.
    void tick()
    {
        TarvoProcessorTestAccess::timerTick (processor);
        ASSERT_TRUE (drainPostedMessages());
    }

    float valueOf (const char* id) { return processor.parameters.getParameter (id)->getValue(); }

    // Where a controller value lands once the parameter has snapped it to its own steps.
    float landingOf (const char* id, float normalised)
    {
        auto* p = processor.parameters.getParameter (id);
        return p->convertTo0to1 (p->convertFrom0to1 (normalised));
    }

    std::vector<std::pair<int, juce::String>> mappings()
    {
        std::vector<std::pair<int, juce::String>> result;
        for (const auto& m : processor.getMidiMappings())
            result.emplace_back (m.number, m.param);
        return result;
    }

    static juce::MidiMessage cc (int controller, int value, int channel = 1)
    {
        return juce::MidiMessage::controllerEvent (channel, controller, value);
    }

    TarvoProcessor processor;
};
} // namespace

// Checks the table itself first (value/127) and then where each controller value lands, including
// the ends 0 and 127.
TEST_F (MidiLearn, ControllerValuesSweepTheNormalisedRange)
{
    processor.applyMidiTemplate (21);
    const std::pair<int, float> cases[] = { { 0, 0.0f }, { 64, 0.50394f }, { 127, 1.0f }, { 13, 13.0f / 127.0f } };
    for (const auto& [value, normalised] : cases)
    {
        EXPECT_NEAR (static_cast<float> (value) / 127.0f, normalised, 1.0e-5f);
        play ({ cc (mixCc, value) });
        EXPECT_FLOAT_EQ (valueOf ("mix"), landingOf ("mix", normalised)) << "value " << value;
    }

    // Any channel counts; other messages and unmapped controllers change nothing.
    play ({ cc (mixCc, 100, 16) });
    EXPECT_FLOAT_EQ (valueOf ("mix"), landingOf ("mix", 100.0f / 127.0f));
    const auto before = valueOf ("mix");
    // A note whose number equals mixCc, a pitch wheel message and the unmapped controller 90 must
    // all leave mix alone.
    play ({ juce::MidiMessage::noteOn (1, mixCc, 0.5f), juce::MidiMessage::pitchWheel (1, 0), cc (90, 3) });
    EXPECT_FLOAT_EQ (valueOf ("mix"), before);
}

TEST_F (MidiLearn, OnlyTheLatestValueOfAPeriodIsApplied)
{
    processor.applyMidiTemplate (21);
    ValueCounter counter;
    processor.parameters.getParameter ("mix")->addListener (&counter);

    // Both values arrive in one block, and only the later one, 90/127, reaches the listener, once.
    play ({ cc (mixCc, 10), cc (mixCc, 90) });

    processor.parameters.getParameter ("mix")->removeListener (&counter);
    ASSERT_EQ (counter.values.size(), 1u);
    EXPECT_NEAR (counter.values[0], 90.0f / 127.0f, 1.0e-6f);
}

TEST_F (MidiLearn, LearningBindsTheNextControllerOnly)
{
    processor.applyMidiTemplate (21);
    ChangeCounter broadcasts;
    // Ticks before listening so the template's own change broadcast is delivered first and not
    // counted.
    tick();
    processor.midiMapChangeBroadcaster.addChangeListener (&broadcasts);

    // An unknown parameter id does not start learning.
    processor.startMidiLearn ("noSuchParameter");
    EXPECT_EQ (processor.getMidiLearnParameterId(), "");
    processor.startMidiLearn ("release");
    processor.startMidiLearn ("attack"); // replaces the target
    EXPECT_EQ (processor.getMidiLearnParameterId(), "attack");

    // Notes and pitch wheel do not end learning or change the map.
    play ({ juce::MidiMessage::noteOn (1, 60, 0.8f), juce::MidiMessage::pitchWheel (1, 9000) });
    EXPECT_EQ (processor.getMidiLearnParameterId(), "attack") << "still waiting for a controller";
    EXPECT_EQ (processor.findMidiCc ("attack"), attackCc);
    EXPECT_EQ (broadcasts.calls, 0);

    // Controller 74 binds attack and ends learning, so controller 75 right after it binds nothing.
    play ({ cc (74, 100), cc (75, 5) });
    EXPECT_EQ (processor.getMidiLearnParameterId(), "");
    EXPECT_EQ (processor.findMidiCc ("attack"), 74) << "attack left controller 23";
    EXPECT_FLOAT_EQ (valueOf ("attack"), landingOf ("attack", 100.0f / 127.0f)) << "and jumped to the controller's position";
    EXPECT_EQ (broadcasts.calls, 1);

    // Controller 23 is gone and 74 is added. The list comes back ordered by controller number.
    const std::vector<std::pair<int, juce::String>> expected {
        { 21, "input" }, { 22, "output" }, { 24, "release" }, { 25, "mix" },
        { 26, "era" }, { 27, "fetDrive" }, { 28, "xfmrDrive" }, { 74, "attack" } };
    EXPECT_EQ (mappings(), expected);
    processor.midiMapChangeBroadcaster.removeChangeListener (&broadcasts);
}

TEST_F (MidiLearn, TemplatesReplaceTheWholeMap)
{
    // Learns controller 3 for punch, which the template then discards along with everything else.
    processor.startMidiLearn ("punch");
    play ({ cc (3, 0) });

    processor.applyMidiTemplate (70);
    std::vector<std::pair<int, juce::String>> expected {
        { 70, "input" }, { 71, "output" }, { 72, "attack" }, { 73, "release" },
        { 74, "mix" }, { 75, "era" }, { 76, "fetDrive" }, { 77, "xfmrDrive" } };
    EXPECT_EQ (mappings(), expected);

    // Near the top the last entries all land on 127: the last one written keeps it.
    processor.applyMidiTemplate (125);
    expected = { { 125, "input" }, { 126, "output" }, { 127, "xfmrDrive" } };
    EXPECT_EQ (mappings(), expected);

    processor.clearMidiMappings();
    EXPECT_TRUE (mappings().empty());
}

TEST_F (MidiLearn, ClearingAParameterUnmapsItsLowestControllerOnly)
{
    // Restores a state where input is on controllers 9 and 3. findMidiCc reports the lowest, 3,
    // and returns −1 for an unmapped parameter.
    restore (processor, R"(<TARVO stateVersion="3"><MIDI><CC number="9" param="input"/><CC number="3" param="input"/>)"
                        R"(<CC number="4" param="mix"/></MIDI></TARVO>)");
    EXPECT_EQ (processor.findMidiCc ("input"), 3);
    EXPECT_EQ (processor.findMidiCc ("output"), -1);

    // Removes only controller 3, so input stays mapped on 9.
    processor.clearMidiMapping ("input");
    const std::vector<std::pair<int, juce::String>> expected { { 4, "mix" }, { 9, "input" } };
    EXPECT_EQ (mappings(), expected);
    processor.clearMidiMapping ("output"); // not mapped: nothing happens
    EXPECT_EQ (mappings(), expected);
}

TEST_F (MidiLearn, TheMapTravelsWithTheState)
{
    // Eight template entries plus the learned punch on 100 make 9 mappings, and all of them must
    // survive getStateInformation and a restore into a fresh processor.
    processor.applyMidiTemplate (21);
    processor.startMidiLearn ("punch");
    play ({ cc (100, 64) });

    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    TarvoProcessor copy;
    restore (copy, chunk);
    EXPECT_EQ (copy.getMidiMappings().size(), 9u);
    EXPECT_EQ (copy.findMidiCc ("punch"), 100);
    EXPECT_EQ (copy.findMidiCc ("xfmrDrive"), 28);
}
} // namespace tarvo::test
