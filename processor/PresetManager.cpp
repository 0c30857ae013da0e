#include "processor/PresetManager.h"

#include "presets/FactoryPreset.h"
#include "presets/Favorites.h"
#include "presets/PresetExclusions.h"
#include "presets/PresetLists.h"
#include "presets/PresetsFolder.h"
#include "presets/Trash.h"
#include "presets/UserPresetLibrary.h"
#include "processor/PresetFiles.h"

#include <algorithm>

namespace tarvo
{
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterState, ParameterWriter& parameterWriter,
                              juce::CriticalSection& writersLock)
    : parameters (parameterState), writer (parameterWriter), parameterWritersLock (writersLock)
{
    rescanUserPresets();
}

PresetManager::~PresetManager()
{
    cancelPendingUpdate();
}

// ---------------------------------------------------------------------------------------------
// Bookkeeping: every access holds presetLock for its own length only.

bool PresetManager::isUserPresetIndex (int index) const
{
    const juce::ScopedLock lock (presetLock);
    return index >= numFactoryPresets() && index < numFactoryPresets() + userPresets.size();
}

juce::Array<juce::File> PresetManager::getUserPresets() const
{
    const juce::ScopedLock lock (presetLock);
    return userPresets;
}

CurrentPreset PresetManager::getCurrentPreset() const
{
    const juce::ScopedLock lock (presetLock);
    return { currentPresetIndex, currentPresetName };
}

// A current user preset is looked up again by its name in the new list (-1 when it is gone), so an
// index kept from before never points at another file.
void PresetManager::storeUserPresets (const juce::Array<juce::File>& files)
{
    const juce::ScopedLock lock (presetLock);
    userPresets = files;

    if (currentPresetIndex < numFactoryPresets())
        return;

    currentPresetIndex = -1;
    for (int i = 0; i < userPresets.size(); ++i)
        if (presetDisplayName (userPresets.getReference (i)) == currentPresetName)
        {
            currentPresetIndex = numFactoryPresets() + i;
            break;
        }
}

void PresetManager::storeCurrentPreset (int index, const juce::String& name)
{
    const juce::ScopedLock lock (presetLock);
    currentPresetIndex = index;
    currentPresetName = name;
}

juce::File PresetManager::userPresetFile (int index) const
{
    const juce::ScopedLock lock (presetLock);
    const auto position = index - numFactoryPresets();
    return index >= numFactoryPresets() && position < userPresets.size() ? userPresets.getReference (position) : juce::File();
}

int PresetManager::combinedIndexOf (const juce::File& file) const
{
    const juce::ScopedLock lock (presetLock);
    const auto position = userPresets.indexOf (file);
    return position >= 0 ? numFactoryPresets() + position : -1;
}

// Factory presets first, then the user preset files.
void PresetManager::restoreCurrentPreset (const juce::String& name)
{
    const juce::ScopedLock lock (presetLock);
    currentPresetName = name;
    currentPresetIndex = -1;

    const auto& factory = factoryPresets();
    for (size_t i = 0; i < factory.size() && currentPresetIndex < 0; ++i)
        if (factory[i].name == name)
            currentPresetIndex = static_cast<int> (i);

    for (int i = 0; i < userPresets.size() && currentPresetIndex < 0; ++i)
        if (userPresets.getReference (i).getFileNameWithoutExtension() == name)
            currentPresetIndex = numFactoryPresets() + i;
}

// ---------------------------------------------------------------------------------------------
// User presets: files in the presets folder, known by their position in the sorted list.

void PresetManager::rescanUserPresets()
{
    storeUserPresets (scanUserPresetFiles());
}

bool PresetManager::saveUserPreset (const juce::String& name)
{
    const auto folder = presetsFolder();
    const auto file = userPresetFileFor (folder, name);
    if (file == juce::File())
        return false;

    // Replaces a preset of the same name whole, its metadata included.
    if (! folder.createDirectory() || ! writePresetDocument (file, parameters.processor))
    {
        logPresetSaveFailure (file);
        return false;
    }

    rescanUserPresets();
    setCurrentPreset (combinedIndexOf (file), presetDisplayName (file));
    return true;
}

bool PresetManager::saveUserPresetWithMeta (const juce::String& name, const PresetMeta& meta)
{
    if (! saveUserPreset (name))
        return false;
    return writePresetMeta (userPresetFile (getCurrentPreset().index), meta);
}

bool PresetManager::loadPreset (int index)
{
    const auto& factory = factoryPresets();
    if (index < 0 || (index >= numFactoryPresets() && ! isUserPresetIndex (index)))
        return false;

    auto tree = defaultPresetTree();
    juce::String name;
    if (index < numFactoryPresets())
    {
        const auto& preset = factory[static_cast<size_t> (index)];
        for (const auto& entry : preset.values)
            if (tree.hasProperty (entry.id))
                tree.setProperty (entry.id, static_cast<double> (entry.value), nullptr);
        name = preset.name;
    }
    else
    {
        // The current list, no rescan: a file removed behind our back changes nothing.
        const auto file = userPresetFile (index);
        if (! readPresetValues (file, tree))
            return false;
        name = presetDisplayName (file);
    }

    writer.applyPresetTree (tree);
    setCurrentPreset (index, name);
    noteRecentPreset (index >= numFactoryPresets(), name);
    return true;
}

// The recent list lives in the settings file, which every change writes through: a program loaded
// inside a host's call (which may hold a lock of the host's meanwhile) leaves that write to the
// message thread.
void PresetManager::noteRecentPreset (bool isUserPreset, const juce::String& name)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return addRecentPreset (isUserPreset, name);
    {
        const juce::ScopedLock sl (presetLock);
        recentToNote = { isUserPreset, name };
    }
    noteRecentOnMessageThread.trigger();
}

void PresetManager::noteWaitingRecentPreset()
{
    RecentPreset recent;
    {
        const juce::ScopedLock sl (presetLock);
        recent = std::exchange (recentToNote, {});
    }
    if (recent.name.isNotEmpty())
        addRecentPreset (recent.isUserPreset, recent.name);
}

void PresetManager::loadDefaultPreset()
{
    writer.applyPresetTree (defaultPresetTree());
    setCurrentPreset (-1, "Default");
}

void PresetManager::setCurrentPreset (int index, const juce::String& name)
{
    storeCurrentPreset (index, name);
    sendPresetChange();
}

bool PresetManager::setUserPresetMeta (int index, const PresetMeta& meta)
{
    if (! isUserPresetIndex (index))
        return false;
    if (! writePresetMeta (userPresetFile (index), meta))
        return false; // the file and the lists are as they were: nothing to tell
    sendPresetChange();
    return true;
}

bool PresetManager::deleteUserPreset (int index)
{
    return removeUserPreset (index, [] (const juce::File& file) { return moveFileToTrash (file); });
}

bool PresetManager::deleteUserPresetForGood (int index)
{
    return removeUserPreset (index, [] (const juce::File& file) { return file.deleteFile(); });
}

bool PresetManager::removeUserPreset (int index, const std::function<bool (const juce::File&)>& remove)
{
    if (! isUserPresetIndex (index))
        return false;

    const auto current = getCurrentPreset();
    const auto wasCurrent = index == current.index;
    const auto file = userPresetFile (index);
    if (! remove (file))
        return false;

    rescanUserPresets(); // finds the current preset again under its new index

    if (wasCurrent)
        setCurrentPreset (-1, current.name); // the name stays shown, without an index
    else
        sendPresetChange();
    return true;
}

bool PresetManager::renameUserPreset (int index, const juce::String& newName)
{
    if (! isUserPresetIndex (index))
        return false;

    const auto file = userPresetFile (index);
    const auto target = userPresetFileFor (file.getParentDirectory(), newName);
    if (target == juce::File() || target.exists() || ! file.moveFileTo (target))
        return false;

    const auto oldName = presetDisplayName (file), movedName = presetDisplayName (target);
    const auto factoryKeepsTheName = std::any_of (factoryPresets().begin(), factoryPresets().end(),
                                                  [&] (const FactoryPreset& p) { return p.name == oldName; });
    moveFavorite (oldName, movedName, factoryKeepsTheName);
    renameRecentUserPreset (oldName, movedName);

    const auto wasCurrent = index == getCurrentPreset().index;
    rescanUserPresets();

    if (wasCurrent)
        setCurrentPreset (combinedIndexOf (target), presetDisplayName (target));
    else
        sendPresetChange();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Preset files from anywhere (the toolbar's save and load).

juce::ValueTree PresetManager::defaultPresetTree() const
{
    juce::ValueTree tree ("SLOT");
    for (auto* p : parameters.processor.getParameters())
        if (auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (p))
            if (! isExcludedFromPresets (parameter->getParameterID()))
                tree.setProperty (parameter->getParameterID(),
                                  static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())),
                                  nullptr);
    return tree;
}

bool PresetManager::savePresetFile (const juce::File& file)
{
    if (writePresetDocument (file, parameters.processor))
        return true;
    logPresetSaveFailure (file);
    return false;
}

bool PresetManager::loadPresetFile (const juce::File& file)
{
    auto tree = defaultPresetTree();
    if (! readPresetValues (file, tree))
        return false;

    writer.applyPresetTree (tree);
    rescanUserPresets();
    setCurrentPreset (combinedIndexOf (file), file.getFileNameWithoutExtension());
    return true;
}

// ---------------------------------------------------------------------------------------------
// Host programs. Hosts may switch programs from any thread; the load itself runs on the message
// thread, or at the latest when the host next asks for the state.

int PresetManager::numPrograms() const
{
    return numFactoryPresets() + 1;
}

int PresetManager::currentProgram() const
{
    const auto index = getCurrentPreset().index;
    return index >= 0 && index < numFactoryPresets() ? index + 1 : 0;
}

int PresetManager::requestedProgram() const
{
    const auto pending = pendingProgram.load();
    return pending >= 0 ? pending : currentProgram();
}

juce::String PresetManager::programName (int program) const
{
    if (program == 0)
        return "Default";
    if (program < 1 || program > numFactoryPresets())
        return {};
    const auto& preset = factoryPresets()[static_cast<size_t> (program - 1)];
    return juce::String (preset.category) + " - " + preset.name;
}

void PresetManager::selectProgram (int program)
{
    if (program < 0 || program > numFactoryPresets())
        return;

    pendingProgram.exchange (program);
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void PresetManager::handleAsyncUpdate()
{
    applyPendingProgram();
}

// A host that chose a program and then asks for the state must get that program, whether or not
// the message thread came round to it. Waits for a restore running on a host's thread: the
// restore drops the pending program.
void PresetManager::applyPendingProgram()
{
    const juce::ScopedLock writers (parameterWritersLock);
    const auto program = pendingProgram.exchange (-1);
    if (program < 0 || program == currentProgram())
        return; // re-selecting the current program keeps the edits made since

    // The host's choice, not the user's edit: no gestures, and the host reads the values back.
    writer.writeAsAWholeForHost ([this, program]
    {
        if (program == 0)
            loadDefaultPreset();
        else
            loadPreset (program - 1);
    });
}

void PresetManager::loadProgramNow (int program)
{
    if (program < 0 || program > numFactoryPresets())
        return;
    pendingProgram.exchange (program);
    applyPendingProgram();
}

void PresetManager::dropPendingProgram()
{
    cancelPendingUpdate();
    pendingProgram.store (-1);
}
} // namespace tarvo
