// Writes the fuzz targets' seed corpus from our own code: host states of several presets, slot
// arrangements and MIDI maps, preset files, a settings file and both new-instance preferences.
// Usage: tarvo-fuzz-seeds <corpus folder>  (run by tools/fuzz.sh seeds; the output is kept in the
// tree, so rerun it only when a format changes).
#include "tests/fuzz/FuzzSupport.h"

#include "presets/PresetLists.h"
#include "presets/PresetMeta.h"
#include "presets/PresetsFolder.h"
#include "base/SettingsStore.h"

#include <iostream>

namespace
{
using namespace tarvo::fuzz;

void writeBlock (const juce::File& file, const juce::MemoryBlock& block)
{
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (block.getData(), block.getSize()))
        fail ("could not write " + file.getFullPathName());
}

void writeStates (const juce::File& folder)
{
    auto p = makePreparedProcessor();
    writeBlock (folder.getChildFile ("new-instance.state"), stateOf (*p));

    // A factory preset in slot A, another in slot C with level matching and a trim.
    p->presets().loadPreset (7);
    p->selectSlot (2);
    p->presets().loadPreset (40);
    p->levelMatchAB.store (true);
    p->vuCalibration.storeClamped (3);
    writeBlock (folder.getChildFile ("two-slots.state"), stateOf (*p));

    // All four slots, a MIDI map and a user preset name.
    p->selectSlot (1);
    p->presets().loadPreset (63);
    p->selectSlot (3);
    p->presets().loadPreset (89);
    p->applyMidiTemplate (20);
    p->presets().saveUserPreset ("Seed Preset");
    const auto full = stateOf (*p);
    writeBlock (folder.getChildFile ("four-slots-midi.state"), full);

    // The same document as text (the state target frames text inputs itself): the fuzzer
    // mutates the XML directly.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (full.getData(), static_cast<int> (full.getSize()));
    if (xml == nullptr || ! folder.getChildFile ("four-slots-midi.xml").replaceWithText (xml->toString()))
        fail ("could not write the text state");

    // An old document: no version, no unit-2 side-chain filter, no automatic headroom.
    auto old = juce::AudioProcessor::getXmlFromBinary (full.getData(), static_cast<int> (full.getSize()));
    old->removeAttribute ("stateVersion");
    old->removeAttribute ("unitChosen");
    old->removeAttribute ("voicing");
    old->deleteAllChildElementsWithTagName ("SLOTS");
    juce::Array<juce::XmlElement*> added;
    for (auto* param : old->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == "scHpf2" || param->getStringAttribute ("id") == "headroomAuto")
            added.add (param);
    for (auto* param : added)
        old->removeChildElement (param, true);
    folder.getChildFile ("version-1.xml").replaceWithText (old->toString());
}

void writePresets (const juce::File& folder)
{
    auto p = makePreparedProcessor();
    folder.createDirectory();
    p->presets().loadPreset (12);
    p->presets().savePresetFile (folder.getChildFile ("factory-12.tarvo20"));

    p->presets().loadPreset (55);
    const auto withMeta = folder.getChildFile ("with-meta.tarvo20");
    p->presets().savePresetFile (withMeta);
    tarvo::PresetMeta meta;
    meta.category = "Drums";
    meta.tags = tarvo::parseTags ("punchy, room;bus");
    meta.description = "Fast attack, slow release & some \"air\"";
    tarvo::writePresetMeta (withMeta, meta);
}

void writeSettings (const juce::File& folder)
{
    auto p = makePreparedProcessor();
    p->presets().loadPreset (3);
    p->presets().loadPreset (17);
    tarvo::setPresetHidden ("Vocal Smooth", true);
    tarvo::setShowHiddenPresets (true);
    tarvo::settings::release();
    folder.createDirectory();
    if (! tarvo::settings::file().copyFileTo (folder.getChildFile ("settings.xml")))
        fail ("no settings file");
}

void writeNewInstance (const juce::File& folder)
{
    folder.createDirectory();
    for (const auto random : { true, false })
    {
        TarvoProcessor::setNewInstancesUseRandomSerial (random);
        if (! TarvoProcessor::newInstanceFile().copyFileTo (folder.getChildFile (random ? "random.txt" : "fixed.txt")))
            fail ("no preference file");
    }
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarvo-fuzz-seeds <corpus folder>\n";
        return 2;
    }
    initialise();
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    writeStates (root.getChildFile ("state"));
    writePresets (root.getChildFile ("preset"));
    writeSettings (root.getChildFile ("settings"));
    writeNewInstance (root.getChildFile ("new-instance"));
    tarvo::settings::release();
    shutDownAtExit ({});
    return 0;
}
