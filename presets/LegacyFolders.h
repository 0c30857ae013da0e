#pragma once

#include <JuceHeader.h>

// The maker's earlier name was "Oskavel Forge". Its "TARVO-20" folders (settings and logs in the
// application-data folder; presets, favourites and the new-instance preference in the documents
// folder) are copied to the current places the first time the plug-in runs there.
namespace tarvo
{
// For the application-data folder, then the documents folder: when "Halvik DSP/TARVO-20" does not
// exist and "Oskavel Forge/TARVO-20" is a folder, copies it there. The old folders stay as they
// are, so a copy that stops half way loses nothing. Reports nothing. Run it through
// tarvo::settings::migrateLegacyFoldersOnce.
void migrateLegacyFolders();

// Copies source (files first, then subfolders, recursively) to a target that does not exist yet.
// False when the target exists, the source is not a folder, or something could not be copied; the
// copy stops at the first failure.
bool copyFolderIfMissing (const juce::File& source, const juce::File& target);
} // namespace tarvo
