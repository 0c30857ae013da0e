// MIDI learn end to end through the built plug-ins: a controller mapping restored from the host's
// state drives its parameter when the host sends that controller (VST3: JUCE's host turns the
// controller into a parameter change of the wrapper's MIDI mapping, which hands it back as MIDI),
// other MIDI changes nothing, and the mapping is saved with the state again.
#include "tests/support/EventWait.h"
#include "tests/support/HostStateDocument.h"

#include <functional>

namespace tarvo::test
{
namespace
{
constexpr int kController = 74;
constexpr int kMidiChannel = 3;

juce::StringArray allTexts (host::HostedPlugin& plugin)
{
    juce::StringArray texts;
    for (const auto& p : plugin.parameters())
        texts.add (p.id + " = " + plugin.parameterText (p.id));
    return texts;
}

// The mappings a state document holds, as "controller > parameter id".
juce::StringArray mappingsIn (const juce::XmlElement& document)
{
    juce::StringArray mappings;
    if (auto* midi = document.getChildByName ("MIDI"))
        for (auto* cc : midi->getChildWithTagNameIterator ("CC"))
            mappings.add (cc->getStringAttribute ("number") + " > " + cc->getStringAttribute ("param"));
    return mappings;
}
} // namespace

class MidiLearn : public EachFormat
{
protected:
    // Restores the plug-in's own state with one mapping added: the controller drives "mix".
    void restoreWithMapping()
    {
        const auto state = plugin->getState();
        auto document = processorDocumentOf (GetParam(), state);
        ASSERT_NE (document, nullptr);
        ASSERT_TRUE (mappingsIn (*document).isEmpty());
        document->deleteAllChildElementsWithTagName ("MIDI");
        auto* cc = document->createNewChildElement ("MIDI")->createNewChildElement ("CC");
        cc->setAttribute ("number", kController);
        cc->setAttribute ("param", "mix");
        ASSERT_TRUE (plugin->setState (withProcessorDocument (GetParam(), state, *document)));
        plugin->pumpMessages (50);
    }

    // One block of silence carrying the events, then time for the plug-in's 33 ms timer, which
    // applies a controller on the plug-in's message thread: a few of its periods at least, and on
    // until `applied` holds (bounded by eventTimeoutMs), however slowly a loaded machine gets there.
    void play (const juce::MidiBuffer& midi, const std::function<bool()>& applied = [] { return true; })
    {
        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        plugin->process (block, nullptr, midi, false);
        const auto giveUp = juce::Time::getMillisecondCounter() + (juce::uint32) eventTimeoutMs;
        for (int tick = 0; tick < 4 || (! applied() && juce::Time::getMillisecondCounter() < giveUp); ++tick)
        {
            plugin->pumpMessages (40);
            block.clear();
            plugin->process (block, nullptr, {}, false); // VST3 hands the plug-in's edits over per block
        }
    }

    static juce::MidiBuffer controller (int number, int value)
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (kMidiChannel, number, value), 10);
        return midi;
    }
};

TEST_P (MidiLearn, ARestoredMappingDrivesItsParameterAndIsSavedAgain)
{
    ASSERT_TRUE (plugin->setLayout ({ 2, 2, 0 }));
    restoreWithMapping();
    ASSERT_TRUE (plugin->prepare (48000.0, 256, false));
    ASSERT_EQ (plugin->getParameter ("mix"), 100.0f);

    // Controller value 64 of 127 is normalised 0.50394: 50.4 % on the 0.1 % grid.
    play (controller (kController, 64), [this] { return plugin->getParameter ("mix") != 100.0f; });
    EXPECT_NEAR (plugin->getParameter ("mix"), 50.4f, 0.01f);

    // Notes, pitch bend and a controller that drives nothing change no parameter.
    const auto before = allTexts (*plugin);
    juce::MidiBuffer other;
    other.addEvent (juce::MidiMessage::noteOn (kMidiChannel, kController, (juce::uint8) 100), 0);
    other.addEvent (juce::MidiMessage::pitchWheel (kMidiChannel, 12000), 20);
    other.addEvent (juce::MidiMessage::controllerEvent (kMidiChannel, kController + 1, 127), 30);
    other.addEvent (juce::MidiMessage::noteOff (kMidiChannel, kController), 40);
    play (other);
    EXPECT_EQ (allTexts (*plugin), before);

    // The mapping still drives the parameter, across its whole range.
    play (controller (kController, 0), [this] { return plugin->getParameter ("mix") == 0.0f; });
    EXPECT_EQ (plugin->getParameter ("mix"), 0.0f);

    const auto saved = processorDocumentOf (GetParam(), plugin->getState());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (mappingsIn (*saved), juce::StringArray ("74 > mix"));
}

TARVO_FOR_EACH_FORMAT (MidiLearn);
} // namespace tarvo::test
