// The processor's list of user preset files and its current preset. The message thread changes
// them; hosts read the name (and restore name and index) with the state on their own threads, so
// every access holds stateLock, only while these members are touched.
#include "processor/TarvoProcessor.h"

#include "presets/FactoryPreset.h"
#include "presets/UserPresetLibrary.h"

juce::ScopedLock TarvoProcessor::lockPresetState() const
{
    return juce::ScopedLock (stateLock);
}

int TarvoProcessor::numFactoryPresets()
{
    return static_cast<int> (tarvo::factoryPresets().size());
}

bool TarvoProcessor::isUserPresetIndex (int index) const
{
    const auto lock = lockPresetState();
    return index >= numFactoryPresets() && index < numFactoryPresets() + userPresets.size();
}

juce::Array<juce::File> TarvoProcessor::getUserPresets() const
{
    const auto lock = lockPresetState();
    return userPresets;
}

// A current user preset is looked up again by its name in the new list (-1 when it is gone), so an
// index kept from before never points at another file.
void TarvoProcessor::storeUserPresets (const juce::Array<juce::File>& files)
{
    const auto lock = lockPresetState();
    userPresets = files;

    if (currentPresetIndex < numFactoryPresets())
        return;

    currentPresetIndex = -1;
    for (int i = 0; i < userPresets.size(); ++i)
        if (tarvo::presetDisplayName (userPresets.getReference (i)) == currentPresetName)
        {
            currentPresetIndex = numFactoryPresets() + i;
            break;
        }
}

void TarvoProcessor::storeCurrentPreset (int index, const juce::String& name)
{
    const auto lock = lockPresetState();
    currentPresetIndex = index;
    currentPresetName = name;
}

juce::File TarvoProcessor::userPresetFile (int index) const
{
    const auto lock = lockPresetState();
    const auto position = index - numFactoryPresets();
    return index >= numFactoryPresets() && position < userPresets.size() ? userPresets.getReference (position)
                                                                         : juce::File();
}

int TarvoProcessor::combinedIndexOf (const juce::File& file) const
{
    const auto lock = lockPresetState();
    const auto position = userPresets.indexOf (file);
    return position >= 0 ? numFactoryPresets() + position : -1;
}
