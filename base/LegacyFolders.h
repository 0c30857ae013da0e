#pragma once

#include <JuceHeader.h>

#include <vector>

// The maker's earlier name was "Oskavel Forge". Its "TARVO-20" folders (settings and logs in the
// application-data folder; presets, favourites and the new-instance preference in the documents
// folder) are copied to the current places the first time the plug-in runs there.
namespace tarvo
{
struct LegacyCopy
{
    juce::File source, target;
};

// For the application-data folder, then the documents folder: when "Halvik DSP/TARVO-20" does not
// exist and "Oskavel Forge/TARVO-20" is a folder, copies it there. The old folders stay as they
// are. A copy that fails is returned and leaves the new folder holding only a marker file, so the
// next run tries again, even when this run has put files of its own there since (those are kept:
// a retry copies only what the new folder lacks). This code logs nothing itself. Run it through
// tarvo::settings::migrateLegacyFoldersOnce, before anything else creates the new folders.
std::vector<LegacyCopy> migrateLegacyFolders();

// Copies source (files first, then subfolders, recursively) to a target that does not exist yet,
// through a temporary sibling folder that is renamed to the target only when everything has been
// copied. False when the target exists, the source is not a folder, or something could not be
// copied (the copy stops at the first failure, and the temporary folder is removed). Only plain
// files and folders are copied: a pipe, device or dangling link counts as a failure.
bool copyFolderIfMissing (const juce::File& source, const juce::File& target);
} // namespace tarvo
