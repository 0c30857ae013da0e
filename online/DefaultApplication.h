#pragma once

#include <JuceHeader.h>

// Hands a web address, a file or a folder to the desktop's default application (browser, PDF
// viewer, file manager), and text to the clipboard: the plug-in's one way to the desktop.
// On Linux this runs "xdg-open" directly with the address or path as its one argument, never
// through a shell, so no character in a file name or address can start a command.
namespace tarvo::online
{
// True for the only kind of address handed to the browser: "https://" (any letter case) and
// more, without white space or control characters anywhere.
bool isOpenableWebAddress (const juce::String& address);

// Opens an address that isOpenableWebAddress accepts in the default browser (the about card's
// keys, an update's download page); anything else is refused. True when the opener was started.
bool openWebAddress (const juce::String& address);

// Opens an existing file, named by its absolute path, in its default viewer (the user manual's
// PDF): a file, never an address. True when the opener was started.
bool openFileInDefaultApplication (const juce::File& file);

// Opens an existing folder in the file manager. True when the opener was started.
bool openFolderInFileManager (const juce::File& folder);

// Puts plain text on the system clipboard (the support report, a preset's name).
void copyTextToClipboard (const juce::String& text);
} // namespace tarvo::online
