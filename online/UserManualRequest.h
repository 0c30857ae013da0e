#pragma once

#include <JuceHeader.h>

#include <functional>

// What happens when the user asks for the manual: a short-lived background thread looks for it
// (and may copy a newer download into the product folder), the answer comes back to the message
// thread, and the manual opens in the PDF viewer, or the user is told where to put it.
namespace tarvo::online
{
// The search itself: the manual to open, or no file. By default the locator over the product
// documents folder and the Downloads folder.
using ManualSearch = std::function<juce::File()>;

// Starts the search on its own thread; on the message thread afterwards, opens the manual found or,
// when there is none or it cannot be opened, calls whenNotFound with the product folder. Callers
// that may be gone by then hold a safe pointer in whenNotFound. A request made while a search runs
// is dropped (that search answers). Message thread.
void openUserManual (std::function<void (const juce::File& productFolder)> whenNotFound, ManualSearch search = {});

// Waits for a search still running and ends its thread; its answer, if it has not been posted
// yet, is dropped. The library does this when it unloads, so no search runs on in freed code.
void finishManualSearch();

// True while a search runs.
bool isManualSearchRunning();

// Opens the manual in the default viewer, but only a regular, readable file with the extension
// ".pdf" (any letter case). True when the viewer was started.
bool openManualFile (const juce::File& manual);

// The notice's title ("User manual") and message, which names the folder to put the manual in;
// the editor shows it.
juce::String manualNotFoundTitle();
juce::String manualNotFoundMessage (const juce::File& productFolder);
} // namespace tarvo::online
