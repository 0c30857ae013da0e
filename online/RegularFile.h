#pragma once

#include <JuceHeader.h>

// Whether a path names a plain file of its own: not a folder, not a symbolic link, not a device or
// pipe. The manual code only reads, copies and opens such files.
namespace tarvo::online
{
bool isRegularFile (const juce::File& file);

// The size in bytes of a regular file; −1 when the path is no regular file or cannot be examined.
juce::int64 regularFileSize (const juce::File& file);
} // namespace tarvo::online
