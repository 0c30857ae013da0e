/*
 * Checks the processor's saved state: the TARVO XML document that getStateInformation writes and
 * how setStateInformation reads one back. document and param build documents as text, and the
 * support helpers restore, chunkOf, documentOf, paramTexts, parameterTexts and logLines feed
 * chunks in and read back the written document, the live parameter texts and the log. Cases cover
 * a full round trip, the written order, keeping the text of values nothing touched, refusing
 * unusable chunks with one log line, defaults and clamps of the settings, slots, preset name and
 * MIDI map, and restores on either thread that leave no undo history.
 */
#include "tests/support/MessageQueue.h"
#include "tests/support/StateChunks.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace tarvo::test
{
namespace
{
// rootAttributes goes in verbatim and may be empty, giving "<TARVO >" with no attributes at all.
juce::String document (const juce::String& rootAttributes, const juce::String& children = {})
{
    return "<TARVO " + rootAttributes + ">" + children + "</TARVO>";
}

// id and value are inserted as written, so callers pass text that needs no XML escaping.
juce::String param (const juce::String& id, const juce::String& value)
{
    return "<PARAM id=\"" + id + "\" value=\"" + value + "\"/>";
}

// Counts value changes and gesture begins and ends separately; the test restoring twice adds the
// two counts.
struct ChangeCounter final : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool) override { ++gestures; }
    int changes = 0, gestures = 0;
};

class StateChunk : public testing::Test
{
protected:
    // The raw value is the plain value in the parameter's own units, not the 0 to 1 form.
    float plainOf (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }
    juce::String textOf (const char* id) { return processor.parameters.getParameter (id)->getCurrentValueAsText(); }

    // Wrapped in begin and end gestures as an editor drag would be, which the undo test relies on
    // to put a step into the undo history.
    void userGesture (const char* id, float plain)
    {
        auto* p = processor.parameters.getParameter (id);
        p->beginChangeGesture();
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
        p->endChangeGesture();
    }

    // What a restore left for the message thread, then the parameter state's flush of its values
    // into its tree, which its own timer runs at some later moment (copyState runs the same flush).
    void flushAfterTheRestore()
    {
        ASSERT_TRUE (drainPostedMessages());
        processor.parameters.copyState();
    }

    // Every parameter of a fresh instance moved away from its default, plus a few settings.
    void makeDistinctive (TarvoProcessor& p)
    {
        // Each value is chosen away from the default, so a round trip that dropped one would show
        // up as a difference.
        p.setPlainValue ("input", 10.5f);
        p.setPlainValue ("attack", 800.0f);
        p.setPlainValue ("era", 3.0f);
        p.setPlainValue ("ratio3", 1.0f);
        p.setPlainValue ("scHpf", 120.0f);
        p.setPlainValue ("mix", 62.0f);
        p.setPlainValue ("unitSerial", 2021.0f);
        p.setPlainValue ("dualUnit", 2.0f);
        p.vuCalibration = 3;
        p.meterMode = 2;
        p.meterMode2 = 1;
        p.levelMatchAB = true;
        p.outputSafety = true;
        p.instanceSerial = 5150;
        p.unitChosen = true;
        p.tooltips = false;
        p.voicing = 3;
        p.uiScale = 1.5f;
        p.advancedOpen = true;
        // The round trip below expects this template to leave 8 mappings, with attack on
        // controller 23.
        p.applyMidiTemplate (21);
    }

    TarvoProcessor processor;
};
} // namespace

TEST_F (StateChunk, RoundTripGivesTheSameDocumentAndValues)
{
    makeDistinctive (processor);
    const auto written = documentOf (processor);
    ASSERT_NE (written, nullptr);

    TarvoProcessor copy;
    juce::MemoryBlock chunk;
    processor.getStateInformation (chunk);
    // Restored into a new instance, so nothing can come from the source processor's memory.
    restore (copy, chunk);
    const auto rewritten = documentOf (copy);
    ASSERT_NE (rewritten, nullptr);

    EXPECT_EQ (paramTexts (*rewritten), paramTexts (*written));
    // false makes attribute order count as well, so the rewritten document must match element for
    // element and attribute for attribute.
    EXPECT_TRUE (rewritten->isEquivalentTo (written.get(), false))
        << rewritten->toString() << "\n----\n" << written->toString();
    // Beyond the documents, the live parameter texts of both instances must agree.
    EXPECT_EQ (parameterTexts (copy), parameterTexts (processor));

    EXPECT_EQ (copy.vuCalibration.load(), 3);
    EXPECT_EQ (copy.meterMode.load(), 2);
    EXPECT_EQ (copy.meterMode2.load(), 1);
    EXPECT_TRUE (copy.levelMatchAB.load());
    EXPECT_TRUE (copy.outputSafety.load());
    EXPECT_EQ (copy.instanceSerial.load(), 5150);
    EXPECT_TRUE (copy.unitChosen.load());
    EXPECT_FALSE (copy.tooltips.load());
    EXPECT_EQ (copy.voicing.load(), 3);
    EXPECT_FLOAT_EQ (copy.uiScale.load(), 1.5f);
    EXPECT_TRUE (copy.advancedOpen.load());
    EXPECT_EQ (copy.getMidiMappings().size(), 8u);
    EXPECT_EQ (copy.findMidiCc ("attack"), 23);
}

TEST_F (StateChunk, AFreshInstanceWritesTheDocumentInItsOrder)
{
    const auto doc = documentOf (processor);
    ASSERT_NE (doc, nullptr);
    EXPECT_EQ (doc->getTagName(), "TARVO");

    // The root attributes must come in exactly this order, not merely all be present.
    const juce::StringArray expectedAttributes { "stateVersion", "vuCalibration", "meterMode", "meterMode2",
                                                 "levelMatchAB", "outputSafety", "instanceSerial", "unitChosen",
                                                 "tooltips", "voicing", "uiScale", "advancedOpen", "presetName" };
    juce::StringArray attributes;
    for (int i = 0; i < doc->getNumAttributes(); ++i)
        attributes.add (doc->getAttributeName (i));
    EXPECT_EQ (attributes, expectedAttributes);
    EXPECT_EQ (doc->getStringAttribute ("stateVersion"), "3");
    EXPECT_EQ (doc->getStringAttribute ("levelMatchAB"), "0");
    EXPECT_EQ (doc->getStringAttribute ("tooltips"), "1");
    // The serial is chosen at random per instance, so it is compared with the instance's own
    // value.
    EXPECT_EQ (doc->getStringAttribute ("instanceSerial"), juce::String (processor.instanceSerial.load())); // drawn at random
    EXPECT_EQ (doc->getStringAttribute ("voicing"), "5");
    EXPECT_EQ (doc->getStringAttribute ("presetName"), "Default");

    // One PARAM per parameter (in the parameter state's own order), then MIDI, then SLOTS holding
    // the live settings in slot A, its values in host order.
    const auto& list = processor.getParameters();
    // One PARAM per parameter, plus MIDI and SLOTS.
    ASSERT_EQ (doc->getNumChildElements(), list.size() + 2);
    juce::StringArray paramIds, hostOrder;
    for (int i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (doc->getChildElement (i)->getTagName(), "PARAM");
        paramIds.add (doc->getChildElement (i)->getStringAttribute ("id"));
        hostOrder.add (dynamic_cast<juce::RangedAudioParameter*> (list[i])->paramID);
    }
    auto sortedHostOrder = hostOrder;
    // PARAM elements follow the parameter state's order, not the host's, so both id lists are
    // sorted before comparing as sets.
    paramIds.sort (false);
    sortedHostOrder.sort (false);
    EXPECT_EQ (paramIds, sortedHostOrder);
    EXPECT_EQ (doc->getChildElement (list.size())->getTagName(), "MIDI");
    // A fresh instance has no controller mappings, so MIDI is written empty.
    EXPECT_EQ (doc->getChildElement (list.size())->getNumChildElements(), 0);

    auto* slots = doc->getChildElement (list.size() + 1);
    ASSERT_EQ (slots->getTagName(), "SLOTS");
    EXPECT_EQ (slots->getStringAttribute ("activeSlot"), "0");
    ASSERT_EQ (slots->getNumChildElements(), 1);
    auto* slotA = slots->getChildElement (0);
    // Slot A holds one attribute per parameter in host order, then index and trimDb.
    ASSERT_EQ (slotA->getNumAttributes(), list.size() + 2);
    EXPECT_EQ (slotA->getAttributeName (list.size()), "index");
    EXPECT_EQ (slotA->getAttributeName (list.size() + 1), "trimDb");
    EXPECT_EQ (slotA->getStringAttribute ("index"), "0");
    const auto params = paramTexts (*doc);
    for (int i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (slotA->getAttributeName (i), hostOrder[i]);
        EXPECT_EQ (slotA->getAttributeValue (i), params[hostOrder[i]]) << hostOrder[i];
    }
}

TEST_F (StateChunk, UntouchedValuesKeepTheTextThatWasRead)
{
    // Texts with unusual precision ("120.00", "55.0001") are written back exactly as read while
    // nothing changes those parameters.
    restore (processor, document ("stateVersion=\"3\"", param ("input", "10.000") + param ("scHpf", "120.00")
                                                            + param ("era", "2.0") + param ("mix", "55.0001")));
    auto texts = paramTexts (*documentOf (processor));
    EXPECT_EQ (texts["input"], "10.000");
    EXPECT_EQ (texts["scHpf"], "120.00");
    EXPECT_EQ (texts["era"], "2.0");
    EXPECT_EQ (texts["mix"], "55.0001");

    // Once a gesture changes input, its text is written in var's own formatting of 11.0, while
    // scHpf keeps the text it was read with.
    userGesture ("input", 11.0f);
    texts = paramTexts (*documentOf (processor));
    EXPECT_EQ (texts["input"], juce::var (11.0).toString());
    EXPECT_EQ (texts["scHpf"], "120.00");
}

TEST_F (StateChunk, RefusedChunksKeepEverythingAndLogTheirSize)
{
    makeDistinctive (processor);
    juce::MemoryBlock valid;
    processor.getStateInformation (valid);

    juce::MemoryBlock randomBytes (333);
    // A fixed seed gives the same 333 bytes on every run.
    juce::Random random (20);
    for (size_t i = 0; i < randomBytes.getSize(); ++i)
        randomBytes[i] = static_cast<char> (random.nextInt (256));

    // JUCE's framing ("VC2!" magic, text length) around something that is not a state.
    const auto framed = [] (const juce::String& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        // The length counts the terminating zero that writeString puts after the text, hence the +
        // 1.
        out.writeInt (static_cast<int> (text.getNumBytesAsUTF8()) + 1);
        out.writeString (text);
        return out.getMemoryBlock();
    };

    const struct
    {
        const char* name;
        juce::MemoryBlock chunk;
    } cases[] = {
        { "empty", {} },
        { "random bytes", randomBytes },
        { "another root", framed ("<FOO/>") },
        { "not XML", framed ("this is not a saved state") },
        { "truncated", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "cut inside its closing tag", juce::MemoryBlock (valid.getData(), valid.getSize() - 5) }, // still parses

        // Text JUCE's parser cannot take safely: text that is not UTF-8 (here a Latin-1 byte) can
        // make it read past the end, and the instruction makes it loop for ever.
        { "not UTF-8", framed (juce::String::fromUTF8 ("<TARVO stateVersion=\"3\" presetName=\"caf\xe9\"/>")) },
        { "processing instruction in an element", framed ("<TARVO stateVersion=\"3\"><?x?>text</TARVO>") },
    };

    const auto before = parameterTexts (processor);
    const auto documentBefore = documentOf (processor);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A pending program change is set before each attempt so the check below can see the
        // refusal clear it.
        processor.presets().pendingProgram = 7;
        const auto linesBefore = logLines().size();

        processor.setStateInformation (c.chunk.getData(), static_cast<int> (c.chunk.getSize()));

        const auto lines = logLines();
        // Each refusal writes exactly one line, and it names the size of the refused chunk.
        ASSERT_EQ (lines.size(), linesBefore + 1);
        EXPECT_EQ (messageOf (lines[lines.size() - 1]),
                   "state: could not read a saved state (" + juce::String (c.chunk.getSize())
                       + " bytes): kept the current settings");
        EXPECT_EQ (parameterTexts (processor), before);
        // Neither the parameters nor the written document may change after a refusal.
        EXPECT_TRUE (documentOf (processor)->isEquivalentTo (documentBefore.get(), false));
        EXPECT_EQ (processor.presets().pendingProgram.load(), -1) << "a waiting program change is dropped even so";
    }
    // A null pointer with size 0 is refused too and logged as 0 bytes.
    processor.setStateInformation (nullptr, 0);
    EXPECT_EQ (messageOf (logLines()[logLines().size() - 1]), "state: could not read a saved state (0 bytes): kept the current settings");
}

TEST_F (StateChunk, SettingsTakeTheirDefaultsAndClamps)
{
    using Reader = std::function<double (TarvoProcessor&)>;
    // Each reader turns its setting into a double so one table can hold settings of every type.
    const Reader voicing = [] (TarvoProcessor& p) { return p.voicing.load(); };
    const Reader uiScale = [] (TarvoProcessor& p) { return p.uiScale.load(); };
    const Reader meterMode = [] (TarvoProcessor& p) { return p.meterMode.load(); };
    const Reader meterMode2 = [] (TarvoProcessor& p) { return p.meterMode2.load(); };
    const Reader vuCalibration = [] (TarvoProcessor& p) { return p.vuCalibration.load(); };
    const Reader unitChosen = [] (TarvoProcessor& p) { return p.unitChosen.load(); };
    const Reader tooltips = [] (TarvoProcessor& p) { return p.tooltips.load(); };
    const Reader levelMatchAB = [] (TarvoProcessor& p) { return p.levelMatchAB.load(); };
    const Reader outputSafety = [] (TarvoProcessor& p) { return p.outputSafety.load(); };
    const Reader advancedOpen = [] (TarvoProcessor& p) { return p.advancedOpen.load(); };
    const Reader instanceSerial = [] (TarvoProcessor& p) { return p.instanceSerial.load(); };

    const struct
    {
        const char* attributes;
        // Refers to the named Reader objects above, which outlive the array.
        const Reader& read;
        double expected;
    } cases[] = {
        { "", voicing, 1 },  // documents before voicing was saved
        { "voicing=\"9\"", voicing, 5 },
        { "voicing=\"0\"", voicing, 1 },
        { "voicing=\"3\"", voicing, 3 },
        { "voicing=\"garbage\"", voicing, 1 },
        { "", uiScale, 1.0 },
        { "uiScale=\"3\"", uiScale, 2.0 },
        { "uiScale=\"0.5\"", uiScale, 0.75 },
        { "uiScale=\"1.25\"", uiScale, 1.25 },
        { "uiScale=\"nan\"", uiScale, 1.0 },
        { "uiScale=\"inf\"", uiScale, 1.0 },
        { "uiScale=\"1e999\"", uiScale, 1.0 },
        { "meterMode=\"-2\"", meterMode, 0 },
        { "meterMode2=\"5\"", meterMode2, 3 },
        { "vuCalibration=\"7\"", vuCalibration, 4 },
        { "vuCalibration=\"2\"", vuCalibration, 2 },
        { "", unitChosen, 1 }, // a new instance has false: old documents chose their unit
        { "unitChosen=\"0\"", unitChosen, 0 },
        { "unitChosen=\"garbage\"", unitChosen, 1 },
        { "", tooltips, 1 },
        { "tooltips=\"false\"", tooltips, 0 },
        { "tooltips=\"0\"", tooltips, 0 },
        { "levelMatchAB=\"1\"", levelMatchAB, 1 },
        { "levelMatchAB=\"nan\"", levelMatchAB, 0 },
        { "outputSafety=\"yes\"", outputSafety, 1 },
        { "advancedOpen=\"1\"", advancedOpen, 1 },
        { "", instanceSerial, 1234 }, // kept when absent
        { "instanceSerial=\"77\"", instanceSerial, 77 },
        { "instanceSerial=\"2020\"", instanceSerial, 1967 },
        { "instanceSerial=\"inf\"", instanceSerial, 1234 },
    };
    for (const auto& c : cases)
    {
        // A fresh processor per row with serial 1234, so the rows expecting 1234 show the serial
        // kept when the attribute is absent or unusable.
        TarvoProcessor p;
        p.instanceSerial = 1234;
        // The documents carry no stateVersion, only the attribute under test.
        restore (p, document (c.attributes));
        EXPECT_DOUBLE_EQ (c.read (p), c.expected) << c.attributes;
    }
}

TEST_F (StateChunk, TheLogNamesTheRestoredVersion)
{
    // An absent or non-numeric stateVersion is reported as version 1.
    const std::pair<const char*, const char*> cases[] = {
        { "stateVersion=\"3\"", "3" },
        { "stateVersion=\"2\"", "2" },
        { "", "1" },
        { "stateVersion=\"nan\"", "1" },
    };
    for (const auto& [attributes, version] : cases)
    {
        // The chunk's size in bytes appears in the log line.
        const auto chunk = chunkOf (document (attributes));
        restore (processor, chunk);
        EXPECT_EQ (messageOf (logLines()[logLines().size() - 1]),
                   "state: restored (" + juce::String (chunk.getSize()) + " bytes, state version " + version + ")");
    }
}

TEST_F (StateChunk, ValuesThatAreNoFiniteNumberCountAsAbsent)
{
    processor.setPlainValue ("input", 10.0f);
    processor.setPlainValue ("output", 3.0f);
    processor.setPlainValue ("attack", 500.0f);
    processor.setPlainValue ("release", 900.0f);
    processor.setPlainValue ("link", 40.0f);
    // The document before the restore, used to prove that input's written text is kept.
    const auto before = documentOf (processor);

    // nan, inf, 1e999, garbage and a PARAM with no value all count as absent and leave the earlier
    // values; only mix's 50 takes effect.
    restore (processor, document ("stateVersion=\"3\"",
                                  param ("input", "nan") + param ("output", "inf") + param ("attack", "1e999")
                                      + param ("release", "garbage") + param ("mix", "50")
                                      + "<PARAM id=\"link\"/>" // no value at all
                                      + "<SLOTS activeSlot=\"3\">"
                                        "<SLOT index=\"1\" input=\"nan\" output=\"-3\" trimDb=\"20\"/>"
                                        "<SLOT index=\"0\" trimDb=\"3.5\"/>"
                                        "<SLOT index=\"2\" trimDb=\"-30\"/>"
                                        "<SLOT index=\"3\" trimDb=\"-1e999\"/>"
                                        "</SLOTS>"));
    EXPECT_FLOAT_EQ (plainOf ("input"), 10.0f);
    EXPECT_FLOAT_EQ (plainOf ("output"), 3.0f);
    EXPECT_FLOAT_EQ (plainOf ("attack"), 500.0f);
    EXPECT_FLOAT_EQ (plainOf ("release"), 900.0f);
    EXPECT_FLOAT_EQ (plainOf ("link"), 40.0f);
    EXPECT_FLOAT_EQ (plainOf ("mix"), 50.0f);

    const auto doc = documentOf (processor);
    EXPECT_EQ (paramTexts (*doc)["input"], paramTexts (*before)["input"]);
    auto* slots = doc->getChildByName ("SLOTS");
    ASSERT_NE (slots, nullptr);
    // Slots are looked up by their index attribute because the checks must not depend on their
    // written order; a missing slot gives nullptr.
    const auto slotWithIndex = [slots] (int i)
    {
        for (auto* slot : slots->getChildIterator())
            if (slot->getIntAttribute ("index") == i)
                return slot;
        return static_cast<juce::XmlElement*> (nullptr);
    };
    ASSERT_NE (slotWithIndex (1), nullptr);
    EXPECT_FALSE (slotWithIndex (1)->hasAttribute ("input"));
    EXPECT_EQ (slotWithIndex (1)->getStringAttribute ("output"), "-3");
    // trimDb is limited to ±12 dB going by these rows (20 becomes 12, -30 becomes -12), and a
    // non-finite trim becomes 0.
    const std::pair<int, double> trims[] = { { 0, 3.5 }, { 1, 12.0 }, { 2, -12.0 }, { 3, 0.0 } };
    for (const auto& [index, trim] : trims)
        EXPECT_DOUBLE_EQ (slotWithIndex (index)->getDoubleAttribute ("trimDb"), trim) << "slot " << index;
}

TEST_F (StateChunk, RestoringTheSameChunkTwiceSetsNothingTheSecondTime)
{
    // Five values that differ from a fresh instance's defaults.
    const auto chunk = chunkOf (document ("stateVersion=\"3\"",
                                          param ("input", "10.004") + param ("attack", "777") + param ("era", "2.6")
                                              + param ("scHpf", "95") + param ("mix", "33.3")));
    std::vector<std::unique_ptr<ChangeCounter>> counters;
    // One listener per parameter, in getParameters order; the removal at the end relies on that
    // same order.
    for (auto* p : processor.getParameters())
        p->addListener (counters.emplace_back (std::make_unique<ChangeCounter>()).get());
    const auto changes = [&counters]
    {
        int sum = 0;
        for (auto& c : counters)
            sum += c->changes + c->gestures;
        return sum;
    };

    restore (processor, chunk);
    // The five changed values account for all 5 counted calls.
    EXPECT_EQ (changes(), 5);
    const auto texts = parameterTexts (processor);

    restore (processor, chunk);
    EXPECT_EQ (changes(), 5) << "nothing moved, so nothing is sent to the host";
    EXPECT_EQ (parameterTexts (processor), texts);

    for (int i = 0; i < processor.getParameters().size(); ++i)
        processor.getParameters()[i]->removeListener (counters[static_cast<size_t> (i)].get());
}

// JUCE's parser keeps both attributes of a repeated name; the reader takes the first, and a saved
// state must not let the element name the other parameter.
TEST_F (StateChunk, ARepeatedAttributeCountsWithItsFirstValueAlsoWhenSavedAgain)
{
    // JUCE keeps both id attributes; the first one, "input", names the parameter, so output takes
    // its value from its own PARAM.
    restore (processor, "<TARVO stateVersion=\"3\"><PARAM id=\"input\" id=\"output\" value=\"5\"/>"
                        + param ("output", "-3") + "</TARVO>");
    EXPECT_FLOAT_EQ (plainOf ("input"), 5.0f);
    EXPECT_FLOAT_EQ (plainOf ("output"), -3.0f);

    juce::MemoryBlock saved;
    // Saving and reopening must keep the same result, so the written document may not let the
    // duplicate name output.
    processor.getStateInformation (saved);
    TarvoProcessor reopened;
    restore (reopened, saved);
    EXPECT_FLOAT_EQ (reopened.parameters.getRawParameterValue ("input")->load(), 5.0f);
    EXPECT_FLOAT_EQ (reopened.parameters.getRawParameterValue ("output")->load(), -3.0f);
}

TEST_F (StateChunk, ARootInAnotherLetterCaseIsReadAndWrittenBackAsTARVO)
{
    // The root name is matched regardless of letter case.
    restore (processor, "<tarvo stateVersion=\"3\" voicing=\"2\">" + param ("input", "5") + "</tarvo>");
    EXPECT_FLOAT_EQ (plainOf ("input"), 5.0f);
    EXPECT_EQ (processor.voicing.load(), 2);
    EXPECT_EQ (documentOf (processor)->getTagName(), "TARVO");
}

TEST_F (StateChunk, SlotsComeFromTheDocument)
{
    // activeSlot 7 is brought down to 3, a SLOT without index is read as slot A, and of the two
    // slots with index 1 the later one wins.
    restore (processor, document ("stateVersion=\"3\"",
                                  "<SLOTS activeSlot=\"7\">"
                                  "<SLOT input=\"1\"/>"
                                  "<SLOT index=\"1\" input=\"2\"/>"
                                  "<SLOT index=\"1\" input=\"3\" trimDb=\"-2.5\"/>"
                                  "</SLOTS>"));
    auto doc = documentOf (processor);
    auto* slots = doc->getChildByName ("SLOTS");
    ASSERT_NE (slots, nullptr);
    EXPECT_EQ (slots->getStringAttribute ("activeSlot"), "3");
    // Slot C is left out because it is empty, and the active slot D is written with the live
    // settings.
    ASSERT_EQ (slots->getNumChildElements(), 3); // A, B, and D which took the live settings
    EXPECT_EQ (slots->getChildElement (0)->getStringAttribute ("input"), "1");
    EXPECT_EQ (slots->getChildElement (1)->getStringAttribute ("input"), "3");
    EXPECT_EQ (slots->getChildElement (1)->getStringAttribute ("trimDb"), "-2.5");
    EXPECT_EQ (slots->getChildElement (2)->getIntAttribute ("index"), 3);
    EXPECT_EQ (slots->getChildElement (2)->getStringAttribute ("input"), paramTexts (*doc)["input"]);

    // A document without slots empties them all; the active slot stays.
    restore (processor, document ("stateVersion=\"3\""));
    doc = documentOf (processor);
    slots = doc->getChildByName ("SLOTS");
    EXPECT_EQ (slots->getStringAttribute ("activeSlot"), "3");
    ASSERT_EQ (slots->getNumChildElements(), 1);
    EXPECT_EQ (slots->getChildElement (0)->getIntAttribute ("index"), 3);
    EXPECT_EQ (slots->getChildElement (0)->getStringAttribute ("trimDb"), "0.0");
}

TEST_F (StateChunk, PresetNameFindsItsPreset)
{
    const struct
    {
        const char* attributes;
        int index;
        const char* name;
    } cases[] = {
        { "presetName=\"Kick Parallel Smack\"", 0, "Kick Parallel Smack" },
        { "", -1, "Default" },
        { "presetName=\"Something Of My Own\"", -1, "Something Of My Own" },
        { "presetName=\"kick parallel smack\"", -1, "kick parallel smack" }, // names compare exactly
    };
    for (const auto& c : cases)
    {
        restore (processor, document (c.attributes));
        const auto preset = processor.presets().getCurrentPreset();
        EXPECT_EQ (preset.index, c.index) << c.attributes;
        EXPECT_EQ (preset.name, c.name);
        EXPECT_EQ (documentOf (processor)->getStringAttribute ("presetName"), c.name);
    }
}

TEST_F (StateChunk, TheMidiMapComesFromTheDocument)
{
    processor.applyMidiTemplate (70);
    juce::ChangeBroadcaster& broadcaster = processor.midiMapChangeBroadcaster;
    struct Counter final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;
    // The template's own broadcast is drained before the listener is added, so the counter sees
    // only the restores.
    ASSERT_TRUE (drainPostedMessages()); // the map's change broadcast is asynchronous
    broadcaster.addChangeListener (&counter);

    // An entry is read whatever its tag (FOO supplies the number 5 below); numbers 200, -1 and nan
    // and an unknown parameter are dropped, and of the two entries for 21 the later one, attack,
    // is kept.
    restore (processor, document ("stateVersion=\"3\"",
                                  "<MIDI>"
                                  "<CC number=\"21\" param=\"input\"/>"
                                  "<CC number=\"200\" param=\"output\"/>"
                                  "<CC number=\"-1\" param=\"output\"/>"
                                  "<CC number=\"nan\" param=\"output\"/>"
                                  "<CC number=\"22\" param=\"noSuchParameter\"/>"
                                  "<CC number=\"21\" param=\"attack\"/>"
                                  "<FOO number=\"5\" param=\"mix\"/>"
                                  "<CC number=\"9\" param=\"mix\"/>"
                                  "</MIDI>"));
    ASSERT_TRUE (drainPostedMessages()); // the map's change broadcast is asynchronous
    // The whole restore sends one change broadcast, not one per entry.
    EXPECT_EQ (counter.calls, 1);

    const auto mappings = processor.getMidiMappings();
    // The mappings come back ordered by number, 5, 9, 21, while the document listed 21 first.
    ASSERT_EQ (mappings.size(), 3u);
    EXPECT_EQ (mappings[0].number, 5);
    EXPECT_EQ (mappings[0].param, "mix");
    EXPECT_EQ (mappings[1].number, 9);
    EXPECT_EQ (mappings[1].param, "mix");
    EXPECT_EQ (mappings[2].number, 21);
    EXPECT_EQ (mappings[2].param, "attack");

    auto doc = documentOf (processor);
    auto* midi = doc->getChildByName ("MIDI");
    ASSERT_NE (midi, nullptr);
    ASSERT_EQ (midi->getNumChildElements(), 3);
    // The third entry is written back in exactly this form.
    EXPECT_EQ (midi->getChildElement (2)->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()),
               "<CC number=\"21\" param=\"attack\"/>");

    // A document without a map leaves none, and still tells the editor.
    restore (processor, document ("stateVersion=\"3\""));
    ASSERT_TRUE (drainPostedMessages()); // the map's change broadcast is asynchronous
    EXPECT_TRUE (processor.getMidiMappings().empty());
    EXPECT_EQ (counter.calls, 2);
    broadcaster.removeChangeListener (&counter);
}

TEST_F (StateChunk, ARestoreOnEitherThreadLeavesNoUndoHistoryAndKeepsWhatItDoesNotRead)
{
    // laterSetting, laterParam and LATER are not read by this version; the last checks show they
    // are still written back.
    const auto chunkA = chunkOf (document ("stateVersion=\"3\" laterSetting=\"a\"", param ("input", "7") + param ("mix", "40")));
    const auto chunkB = chunkOf (document ("stateVersion=\"3\" laterSetting=\"b\"",
                                           param ("input", "17") + param ("mix", "80") + param ("laterParam", "2")
                                               + "<LATER/>"));

    userGesture ("output", 3.0f);
    // The gesture left an undo step, so the false after the restore shows the restore cleared it.
    ASSERT_TRUE (processor.undoManager.canUndo());
    restore (processor, chunkA);
    EXPECT_FALSE (processor.undoManager.canUndo());
    // The message-thread flush that follows a restore must not add an undo step either.
    flushAfterTheRestore();
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_EQ (documentOf (processor)->getStringAttribute ("laterSetting"), "a");

    userGesture ("output", 4.0f);
    // The restore runs on another thread, as a host may call it, and the flush then runs on the
    // message thread.
    std::thread host ([&] { restore (processor, chunkB); });
    host.join();
    flushAfterTheRestore();
    EXPECT_FALSE (processor.undoManager.canUndo());
    EXPECT_FLOAT_EQ (plainOf ("input"), 17.0f);
    EXPECT_FLOAT_EQ (plainOf ("mix"), 80.0f);

    const auto doc = documentOf (processor);
    EXPECT_EQ (doc->getStringAttribute ("laterSetting"), "b");
    EXPECT_EQ (paramTexts (*doc)["laterParam"], "2");
    EXPECT_NE (doc->getChildByName ("LATER"), nullptr);
}
} // namespace tarvo::test
