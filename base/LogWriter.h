#pragma once

#include <JuceHeader.h>

// The diagnostic log: "tarvo.log" in the "logs" folder beside the settings file, one timestamped
// line per event, rotated above 1 MiB to "tarvo.1.log" and "tarvo.2.log". Any thread may write
// (prepareToPlay does), but never the audio callback: each line opens, appends and closes the file.
namespace tarvo
{
// Appends "YYYY-MM-DD HH:MM:SS " + message + "\n"; every CR and LF in the message becomes a space.
// A line that cannot be written is lost silently.
void writeLog (const juce::String& message);

juce::File logFolder();
juce::File logFile();

// For showing a path to the user (the system-information text): a leading application-data,
// documents or home folder becomes "%APPDATA%", "%USERPROFILE%\Documents" or "%USERPROFILE%";
// any other path is cut to its last element, so no folder names (or user names) show.
juce::String displayPath (const juce::String& path);
} // namespace tarvo
