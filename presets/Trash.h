#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Moves the file to the desktop's trash so that the file manager can restore it. On Linux that is
// the freedesktop.org home trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash): the file goes
// to its "files" folder under a free name and a ".trashinfo" record of its old path and the time
// goes to "info"; both folders are created when missing. Elsewhere the system's own recycle bin.
// False when the file is still where it was (no trash, another file system, no permission).
bool moveFileToTrash (const juce::File& file);

// The home trash folder this user's files go to (Linux); the folder need not exist.
juce::File homeTrashFolder();
} // namespace tarvo
