/*
 * Builds the user presets path under the documents folder.
 */
#include "presets/PresetsFolder.h"

#include "base/SettingsStore.h"

namespace tarvo
{
juce::File presetsFolder()
{
    // Runs before the path is built, so the first caller already finds any copied legacy presets.
    settings::migrateLegacyFoldersOnce();

    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    if (documents == juce::File())
        return {};
    return documents.getChildFile ("Halvik DSP").getChildFile ("TARVO-20").getChildFile ("Presets");
}
} // namespace tarvo
