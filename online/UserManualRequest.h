#pragma once

#include <JuceHeader.h>

#include <functional>

// What happens when the user asks for the manual: a short-lived background thread looks for it
// (and may copy a newer download into the product folder), the answer comes back to the message
// thread, and the manual opens in the PDF viewer, or the user is told where to put it.
namespace tarvo::online
{
// Starts the search on its own thread; on the message thread afterwards, opens the manual found or,
// when there is none or it cannot be opened, calls whenNotFound with the product folder. Callers
// that may be gone by then hold a safe pointer in whenNotFound. Message thread.
void openUserManual (std::function<void (const juce::File& productFolder)> whenNotFound);

// Opens the manual in the default viewer, but only a regular, readable file with the extension
// ".pdf" (any letter case). True when the viewer was started.
bool openManualFile (const juce::File& manual);

// The notice's title ("User manual") and message, which names the folder to put the manual in;
// the editor shows it.
juce::String manualNotFoundTitle();
juce::String manualNotFoundMessage (const juce::File& productFolder);
} // namespace tarvo::online
