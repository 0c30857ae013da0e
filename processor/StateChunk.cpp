// The host state: one XML document (root "TARVO", stateVersion 3) in JUCE's binary XML framing.
// Hosts call both functions on threads of their own, often not the message thread: everything
// shared with the message thread is an atomic or is touched under a lock (stateLock, or the preset
// manager's own for the current preset).
#include "processor/TarvoProcessor.h"

#include "parameters/ParameterIds.h"
#include "base/LogWriter.h"
#include "base/OutsideText.h"
#include "processor/StateIds.h"
#include "processor/StateMigration.h"
#include "processor/StateValues.h"

#include <array>
#include <cmath>
#include <optional>

namespace
{
namespace ids = tarvo::stateIds;

constexpr int currentStateVersion = 3;
constexpr int slotCount = tarvo::ComparisonSlots::numSlots;
constexpr float maxSlotTrimDb = tarvo::ComparisonSlots::largestTrimDb; // the level match never trims a slot further either way

juce::ValueTree findParam (const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType (ids::PARAM) && child[ids::id].toString() == id)
            return child;
    return {};
}

template <typename Function>
void forEachRangedParameter (const juce::AudioProcessor& processor, Function&& function)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            function (*ranged);
}

// ---------------------------------------------------------------------------------------------
// Writing

// Values the user has not moved since the last restore keep the text that was read.
void writeParameterValues (juce::ValueTree& tree, const juce::ValueTree& restored, const juce::AudioProcessor& processor)
{
    forEachRangedParameter (processor, [&] (juce::RangedAudioParameter& parameter)
    {
        auto child = findParam (tree, parameter.paramID);
        if (! child.isValid())
            return;

        const auto normalised = parameter.getValue();
        const auto stored = findParam (restored, parameter.paramID)[ids::value];
        if (tarvo::storedValueStillHolds (parameter, stored, normalised))
            child.setProperty (ids::value, stored, nullptr);
        else
            child.setProperty (ids::value, static_cast<double> (parameter.convertFrom0to1 (normalised)), nullptr);
    });
}

juce::ValueTree makeMidiElement (const std::vector<tarvo::MidiMapping>& mappings)
{
    juce::ValueTree midi (ids::MIDI);
    for (const auto& mapping : mappings)
    {
        juce::ValueTree cc (ids::CC);
        cc.setProperty (ids::number, static_cast<int> (mapping.number), nullptr);
        cc.setProperty (ids::param, mapping.param, nullptr);
        midi.appendChild (cc, nullptr);
    }
    return midi;
}

void replaceChild (juce::ValueTree& tree, const juce::Identifier& type, const juce::ValueTree& replacement)
{
    tree.removeChild (tree.getChildWithName (type), nullptr);
    tree.appendChild (replacement, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Reading

// An element with a repeated attribute (not well-formed, but JUCE's parser keeps both) would be read
// with the first value and written back with the last one, so that a saved PARAM could name
// another parameter: only the first of each name is kept, as the reader sees it.
void dropRepeatedProperties (juce::ValueTree& tree)
{
    juce::NamedValueSet firstOfEach;
    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        if (! firstOfEach.contains (name))
            firstOfEach.set (name, tree[name]);
    }
    if (firstOfEach.size() != tree.getNumProperties())
    {
        tree.removeAllProperties (nullptr);
        for (const auto& property : firstOfEach)
            tree.setProperty (property.name, property.value, nullptr);
    }

    for (auto child : tree)
        dropRepeatedProperties (child);
}

// A value that is no finite number counts as absent: the parameter keeps what it has.
void dropUnreadableParameterValues (juce::ValueTree& tree)
{
    for (auto child : tree)
        if (child.hasType (ids::PARAM) && child.hasProperty (ids::value)
            && ! tarvo::readStoredNumber (child[ids::value]).has_value())
            child.removeProperty (ids::value, nullptr);
}

std::array<int, 128> readMidiMap (const juce::ValueTree& midi, const juce::AudioProcessor& processor)
{
    std::array<int, 128> targets;
    targets.fill (-1);

    for (const auto& cc : midi)
    {
        const auto number = tarvo::readStoredInt (cc[ids::number]).value_or (-1);
        if (number < 0 || number >= static_cast<int> (targets.size()))
            continue;

        if (const auto index = tarvo::parameterIndexOf (processor, cc[ids::param].toString()); index >= 0)
            targets[static_cast<size_t> (number)] = index;
    }
    return targets;
}

struct RestoredSlots
{
    std::optional<int> active; // absent without a "SLOTS" element: the active slot stays
    std::array<juce::ValueTree, slotCount> trees;
    std::array<float, slotCount> trimsDb {};
};

RestoredSlots readSlots (const juce::ValueTree& slotsElement, const juce::AudioProcessor& processor)
{
    RestoredSlots slots;
    if (! slotsElement.isValid())
        return slots;

    slots.active = juce::jlimit (0, slotCount - 1, tarvo::readStoredInt (slotsElement[ids::activeSlot]).value_or (0));

    for (const auto& child : slotsElement)
    {
        const auto i = static_cast<size_t> (juce::jlimit (0, slotCount - 1, tarvo::readStoredInt (child[ids::index]).value_or (0)));
        slots.trimsDb[i] = juce::jlimit (-maxSlotTrimDb, maxSlotTrimDb, tarvo::readStoredFloat (child[ids::trimDb]).value_or (0.0f));

        auto tree = child.createCopy();
        tree.removeProperty (ids::index, nullptr);
        tree.removeProperty (ids::trimDb, nullptr);
        forEachRangedParameter (processor, [&tree] (juce::RangedAudioParameter& parameter)
        {
            const juce::Identifier id (parameter.paramID);
            if (tree.hasProperty (id) && ! tarvo::readStoredNumber (tree[id]).has_value())
                tree.removeProperty (id, nullptr);
        });
        slots.trees[i] = tree;
    }
    return slots;
}

// The restored document with a "PARAM" child for every parameter, as the parameter state would hold
// it: the layout that later saves fill with the live values.
juce::ValueTree withEveryParameter (const juce::ValueTree& tree, const juce::AudioProcessor& processor)
{
    auto copy = tree.createCopy();
    forEachRangedParameter (processor, [&copy] (juce::RangedAudioParameter& parameter)
    {
        if (findParam (copy, parameter.paramID).isValid())
            return;
        juce::ValueTree child (ids::PARAM);
        child.setProperty (ids::id, parameter.paramID, nullptr);
        copy.appendChild (child, nullptr);
    });
    return copy;
}

// getXmlFromBinary, for text that JUCE's parser takes safely only (see presets/OutsideText.h).
// JUCE's framing holds the length of the XML text after a magic number: a chunk shorter than that
// was cut off, even when the part that arrived still parses.
std::unique_ptr<juce::XmlElement> xmlFromChunk (const void* data, int sizeInBytes)
{
    constexpr int headerBytes = 8; // magic number, then the text's length in bytes
    if (data == nullptr || sizeInBytes <= headerBytes)
        return nullptr;

    const auto declaredLength = static_cast<juce::int64> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (declaredLength > sizeInBytes - headerBytes)
        return nullptr;
    const auto textBytes = static_cast<int> (declaredLength);
    const auto* text = static_cast<const char*> (data) + headerBytes;
    if (textBytes > 0 && (! tarvo::isValidUtf8 (text, static_cast<size_t> (textBytes))
                          || ! tarvo::isParsableXml (juce::String::fromUTF8 (text, textBytes))))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}

juce::String couldNotReadLine (int sizeInBytes)
{
    return "state: could not read a saved state (" + juce::String (sizeInBytes) + " bytes): kept the current settings";
}
} // namespace

// Any thread. Writes from the document's layout (the restored tree, or the parameter state's tree
// as built) and the parameters' own values, without the parameter state or the undo history, which
// belong to the message thread. Not interleaved with a restore or the timer's parameter writes.
void TarvoProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const juce::ScopedLock writers (parameterWritersLock);
    presetManager.applyPendingProgram(); // a program chosen before this call is part of the state

    const auto restored = [this] { const juce::ScopedLock sl (stateLock); return restoredState; }();
    auto tree = withEveryParameter (restored.isValid() ? restored : initialDocument, *this);
    writeParameterValues (tree, restored, *this);

    tree.setProperty (ids::stateVersion, currentStateVersion, nullptr);
    SessionSettings::writeTo (tree);
    tree.setProperty (ids::presetName, presetManager.getCurrentPreset().name, nullptr);
    replaceChild (tree, ids::MIDI, makeMidiElement (getMidiMappings()));

    replaceChild (tree, ids::SLOTS, comparisonSlots.stateElement());

    if (const auto xml = tree.createXml())
        copyXmlToBinary (*xml, destData);
}

void TarvoProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

// Any thread. Holds parameterWritersLock throughout, so the message thread's own parameter writers
// (which skip or wait) never mix values from before the restore into it; marks the restore pending
// before it waits for that lock, so that a running timer tick stops early.
bool TarvoProcessor::restoreState (const void* data, int sizeInBytes)
{
    ++restoresPending;
    const juce::ScopeGuard restoreEnds { [this] { --restoresPending; } };
    const juce::ScopedLock writers (parameterWritersLock);
    const tarvo::ThreadMark::Scope restoring (wholeSetWriter); // its writes are not the plug-in's own values

    // A host program change still waiting for the message thread would undo what follows.
    presetManager.dropPendingProgram();

    const auto xml = xmlFromChunk (data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (ids::stateRootId.toString()))
    {
        tarvo::writeLog (couldNotReadLine (sizeInBytes));
        return false;
    }
    xml->setTagName (ids::stateRootId); // "tarvo" is accepted but written back as "TARVO"

    auto tree = juce::ValueTree::fromXml (*xml);
    dropRepeatedProperties (tree);
    const auto version = tarvo::readStoredInt (tree[ids::stateVersion]);
    tarvo::writeLog ("state: restored (" + juce::String (sizeInBytes) + " bytes, state version "
                     + (version.has_value() ? tree[ids::stateVersion].toString() : juce::String ("1")) + ")");

    dropUnreadableParameterValues (tree);
    tarvo::migrateStateTree (tree, version.value_or (1));

    SessionSettings::readFrom (tree);

    const auto midiMap = readMidiMap (tree.getChildWithName (ids::MIDI), *this);
    for (size_t n = 0; n < midiMap.size(); ++n)
        midiLearn.setController (static_cast<int> (n), midiMap[n]);
    tree.removeChild (tree.getChildWithName (ids::MIDI), nullptr);
    midiMapChangeBroadcaster.sendChangeMessage();

    const auto presetName = tree.hasProperty (ids::presetName) ? tree[ids::presetName].toString() : juce::String ("Default");
    tree.removeProperty (ids::presetName, nullptr);

    const auto slots = readSlots (tree.getChildWithName (ids::SLOTS), *this);
    tree.removeChild (tree.getChildWithName (ids::SLOTS), nullptr);

    presetManager.restoreCurrentPreset (presetName);
    comparisonSlots.restore (slots.trees, slots.trimsDb, slots.active);
    {
        const juce::ScopedLock sl (stateLock);

        restoredState = withEveryParameter (tree, *this);
    }

    forEachRangedParameter (*this, [&tree] (juce::RangedAudioParameter& parameter)
    {
        const auto value = tarvo::readStoredFloat (findParam (tree, parameter.paramID)[ids::value]);
        if (! value.has_value())
            return;
        const auto normalised = parameter.convertTo0to1 (*value);
        if (std::abs (normalised - parameter.getValue()) > 1.0e-6f)
            parameter.setValueNotifyingHost (normalised);
    });

    armHostEchoGuards();
    wakeLiveView(); // the meter modes, calibration and active slot may have changed with no parameter
    parameterLinks.valuesReplaced (rawParameters.of<tarvo::paramIds::unitLink>()->load(),
                                   rawParameters.of<tarvo::paramIds::dualUnit>()->load());

    // The restored values become the undo history's starting point.
    if (juce::MessageManager::existsAndIsCurrentThread())
        startUndoHistoryAfterRestore();
    else
        finishRestoreOnMessageThread.trigger();

    restoredInHostStateCall.store (true);
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails().withProgramChanged (true));
    return true;
}

// The parameter state's tree takes the restored values (its flush records them in the open
// transaction), then the history is cleared, so no undo step reaches back before the restore.
void TarvoProcessor::startUndoHistoryAfterRestore()
{
    parameters.copyState();
    undoManager.clearUndoHistory();
}
