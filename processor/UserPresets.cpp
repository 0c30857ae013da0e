// The user presets: files in the presets folder, known by their position in the sorted list.
#include "processor/TarvoProcessor.h"

#include "presets/FactoryPreset.h"
#include "presets/Favorites.h"
#include "presets/PresetLists.h"
#include "presets/PresetsFolder.h"
#include "presets/Trash.h"
#include "presets/UserPresetLibrary.h"

#include <algorithm>

void TarvoProcessor::rescanUserPresets()
{
    storeUserPresets (tarvo::scanUserPresetFiles());
}

bool TarvoProcessor::saveUserPreset (const juce::String& name)
{
    const auto folder = tarvo::presetsFolder();
    const auto file = tarvo::userPresetFileFor (folder, name);
    // An empty File from userPresetFileFor means the name gives no usable file, so the save fails
    // before the folder is created or anything is written.
    if (file == juce::File())
        return false;

    // Replaces a preset of the same name whole, its metadata included.
    if (! folder.createDirectory() || ! writePresetDocument (file))
    {
        // A folder that cannot be created or a document that cannot be written is logged and
        // reported as false, with the list and the current preset left as they were.
        logPresetSaveFailure (file);
        return false;
    }

    // The rescan has to come before combinedIndexOf, because the new file takes a place in the
    // sorted list and shifts the entries after it; its index is only known afterwards.
    rescanUserPresets();
    setCurrentPreset (combinedIndexOf (file), tarvo::presetDisplayName (file));
    return true;
}

bool TarvoProcessor::saveUserPresetWithMeta (const juce::String& name, const tarvo::PresetMeta& meta)
{
    if (! saveUserPreset (name))
        return false;
    // saveUserPreset has just made the saved file current, so the current index names it here; if
    // that metadata write fails, false is returned although the preset file itself was saved.
    return tarvo::writePresetMeta (userPresetFile (getCurrentPreset().index), meta);
}

bool TarvoProcessor::loadPreset (int index)
{
    const auto& factory = tarvo::factoryPresets();
    // Indices below numFactoryPresets pick a factory preset, higher ones must name an entry of the
    // user list; a negative index or one beyond both returns false with nothing changed.
    if (index < 0 || (index >= numFactoryPresets() && ! isUserPresetIndex (index)))
        return false;

    // Starting from the default tree means a parameter that the preset does not set takes its
    // default rather than keeping its current value.
    auto tree = defaultPresetTree();
    juce::String name;
    if (index < numFactoryPresets())
    {
        const auto& preset = factory[static_cast<size_t> (index)];
        // Only ids already present in the tree are set, so a factory value whose id the tree does
        // not hold is skipped.
        for (const auto& entry : preset.values)
            if (tree.hasProperty (entry.id))
                tree.setProperty (entry.id, static_cast<double> (entry.value), nullptr);
        name = preset.name;
    }
    else
    {
        // The current list, no rescan: a file removed behind our back changes nothing.
        const auto file = userPresetFile (index);
        // A user file that cannot be read returns false before anything is applied, so the
        // parameters and the current preset stay as they were.
        if (! readPresetValues (file, tree))
            return false;
        name = tarvo::presetDisplayName (file);
    }

    applyPresetTree (tree);
    setCurrentPreset (index, name);
    tarvo::addRecentPreset (index >= numFactoryPresets(), name);
    return true;
}

void TarvoProcessor::loadDefaultPreset()
{
    applyPresetTree (defaultPresetTree());
    // Index -1 marks a current preset that belongs to neither list.
    setCurrentPreset (-1, "Default");
}

void TarvoProcessor::setCurrentPreset (int index, const juce::String& name)
{
    // The new index and name are stored before the change is announced, so whoever is told reads
    // the new values.
    storeCurrentPreset (index, name);
    sendPresetChange();
}

bool TarvoProcessor::setUserPresetMeta (int index, const tarvo::PresetMeta& meta)
{
    if (! isUserPresetIndex (index))
        return false;
    if (! tarvo::writePresetMeta (userPresetFile (index), meta))
        return false; // the file and the lists are as they were: nothing to tell
    sendPresetChange();
    return true;
}

bool TarvoProcessor::deleteUserPreset (int index)
{
    // Moves the file to the trash, while deleteUserPresetForGood below deletes it outright; both
    // share the checks and bookkeeping of removeUserPreset.
    return removeUserPreset (index, [] (const juce::File& file) { return tarvo::moveFileToTrash (file); });
}

bool TarvoProcessor::deleteUserPresetForGood (int index)
{
    return removeUserPreset (index, [] (const juce::File& file) { return file.deleteFile(); });
}

bool TarvoProcessor::removeUserPreset (int index, const std::function<bool (const juce::File&)>& remove)
{
    if (! isUserPresetIndex (index))
        return false;

    // Both values are read before the file goes, because the rescan shifts the indices and the
    // index passed in may then name another preset.
    const auto wasCurrent = index == getCurrentPreset().index;
    const auto shownName = getCurrentPreset().name;
    const auto file = userPresetFile (index);
    // A removal that fails returns false before any rescan, leaving the list and the current
    // preset unchanged.
    if (! remove (file))
        return false;

    rescanUserPresets(); // finds the current preset again under its new index

    if (wasCurrent)
        setCurrentPreset (-1, shownName); // the name stays shown, without an index
    else
        sendPresetChange();
    return true;
}

bool TarvoProcessor::renameUserPreset (int index, const juce::String& newName)
{
    if (! isUserPresetIndex (index))
        return false;

    const auto file = userPresetFile (index);
    const auto target = tarvo::userPresetFileFor (file.getParentDirectory(), newName);
    // An unusable name, an existing file of the new name, or a failed move each return false
    // before the favourites, the recent list or the user list are touched.
    if (target == juce::File() || target.exists() || ! file.moveFileTo (target))
        return false;

    const auto oldName = tarvo::presetDisplayName (file), movedName = tarvo::presetDisplayName (target);
    // The flag passed to moveFavorite says whether a factory preset carries the old display name.
    const auto factoryKeepsTheName = std::any_of (tarvo::factoryPresets().begin(), tarvo::factoryPresets().end(),
                                                  [&] (const tarvo::FactoryPreset& p) { return p.name == oldName; });
    tarvo::moveFavorite (oldName, movedName, factoryKeepsTheName);
    tarvo::renameRecentUserPreset (oldName, movedName);

    // This is read before the rescan because the rename can move the file to another place in the
    // sorted list; for example, renaming "Alpha" to "Zulu" moves it towards the end.
    const auto wasCurrent = index == getCurrentPreset().index;
    rescanUserPresets();

    if (wasCurrent)
        setCurrentPreset (combinedIndexOf (target), tarvo::presetDisplayName (target));
    else
        sendPresetChange();
    return true;
}
