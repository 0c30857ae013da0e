// MIDI learn end to end through the built plug-ins: a controller mapping restored from the host's
// state drives its parameter when the host sends that controller (VST3: JUCE's host turns the
// controller into a parameter change of the wrapper's MIDI mapping, which hands it back as MIDI),
// other MIDI changes nothing, and the mapping is saved with the state again.
#include "tests/support/EventWait.h"
#include "tests/support/HostStateDocument.h"

#include <functional>
#include <utility>

namespace tarvo::test
{
namespace
{
constexpr int kController = 74;
constexpr int kMarkerController = 20; // drives "output": its value arriving marks a block as applied
constexpr int kMidiChannel = 3;

juce::StringArray allTexts (host::HostedPlugin& plugin, const juce::String& except = {})
{
    juce::StringArray texts;
    for (const auto& p : plugin.parameters())
        if (p.id != except)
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
    // Restores the plug-in's own state with two mappings added: the controller drives "mix", the
    // marker controller "output".
    void restoreWithMapping()
    {
        const auto state = plugin->getState();
        auto document = processorDocumentOf (GetParam(), state);
        ASSERT_NE (document, nullptr);
        ASSERT_TRUE (mappingsIn (*document).isEmpty());
        document->deleteAllChildElementsWithTagName ("MIDI");
        auto* midi = document->createNewChildElement ("MIDI");
        for (const auto& [number, id] : { std::pair { kController, "mix" }, std::pair { kMarkerController, "output" } })
        {
            auto* cc = midi->createNewChildElement ("CC");
            cc->setAttribute ("number", number);
            cc->setAttribute ("param", id);
        }
        ASSERT_TRUE (plugin->setState (withProcessorDocument (GetParam(), state, *document)));
        plugin->pumpMessages (50);
    }

    // One block of silence carrying the events, then the plug-in's message thread and more blocks
    // until `applied` holds: the plug-in's 33 ms timer applies a controller there, however slowly a
    // loaded machine gets to it.
    void play (const juce::MidiBuffer& midi, const std::function<bool()>& applied)
    {
        juce::AudioBuffer<float> block (2, 256);
        block.clear();
        plugin->process (block, nullptr, midi, false);
        waitFor (applied, [&]
        {
            plugin->pumpMessages (40);
            block.clear();
            plugin->process (block, nullptr, {}, false); // VST3 hands the plug-in's edits over per block
        });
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

    // Notes, pitch bend and a controller that drives nothing change no parameter. The marker
    // controller comes last in the block: once its value has arrived, the timer has applied
    // whatever the events before it could have set.
    const auto before = allTexts (*plugin, "output");
    const auto outputBefore = plugin->getParameter ("output");
    juce::MidiBuffer other;
    other.addEvent (juce::MidiMessage::noteOn (kMidiChannel, kController, (juce::uint8) 100), 0);
    other.addEvent (juce::MidiMessage::pitchWheel (kMidiChannel, 12000), 20);
    other.addEvent (juce::MidiMessage::controllerEvent (kMidiChannel, kController + 1, 127), 30);
    other.addEvent (juce::MidiMessage::noteOff (kMidiChannel, kController), 40);
    other.addEvent (juce::MidiMessage::controllerEvent (kMidiChannel, kMarkerController, 127), 50);
    play (other, [&] { return plugin->getParameter ("output") != outputBefore; });
    ASSERT_NE (plugin->getParameter ("output"), outputBefore) << "the marker controller never arrived";
    EXPECT_EQ (allTexts (*plugin, "output"), before);

    // The mapping still drives the parameter, across its whole range.
    play (controller (kController, 0), [this] { return plugin->getParameter ("mix") == 0.0f; });
    EXPECT_EQ (plugin->getParameter ("mix"), 0.0f);

    const auto saved = processorDocumentOf (GetParam(), plugin->getState());
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (mappingsIn (*saved), juce::StringArray ({ "20 > output", "74 > mix" }));
}

TARVO_FOR_EACH_FORMAT (MidiLearn);
} // namespace tarvo::test
