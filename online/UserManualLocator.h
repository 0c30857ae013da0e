#pragma once

#include <JuceHeader.h>

// Finding the user manual, a PDF that the user downloads separately. The newest manual in the
// product's documents folder or in the Downloads folder wins; a newer one from elsewhere is copied
// into the product's documents folder under the standard name, keeping the one copy there before.
// Touches only the file system: safe to call on a background thread.
namespace tarvo::online
{
// "TARVO-20-User-Manual.pdf": the name under which the manual is kept in the product folder.
extern const char* const manualFileName;

// "TARVO-20-User-Manual.prev.pdf": the one earlier copy that is kept.
extern const char* const previousManualFileName;

// The product's folder under the user's documents folder (the presets folder's parent).
juce::File productDocumentsFolder();

// The user's Downloads folder: the XDG download folder when it exists as a folder, else
// "Downloads" in the home folder.
juce::File downloadsFolder();

// The newest candidate ("TARVO-20*Manual*.pdf", letter case ignored) among the regular files
// directly inside the two folders; symbolic links, empty files and ".prev" copies are skipped.
// At equal times the earlier folder wins, and inside a folder the standard name wins.
// An empty File when there is none.
juce::File findNewestManual (const juce::File& firstFolder, const juce::File& secondFolder);

// The manual to open: the newest candidate, copied to the standard name in the product folder
// first when it is not that file already. When the copy cannot be made the candidate itself is
// returned; an empty File when no manual was found.
juce::File locateUserManual (const juce::File& productFolder, const juce::File& downloadsFolder);
} // namespace tarvo::online
