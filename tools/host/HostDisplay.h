#pragma once

// Keep Xlib's macros (None, Bool, Status ...) out of every file that includes this one.
struct _XDisplay;

namespace tarvo::host
{
// The display connections of the embedding host (its windows, its fake input), whose questions
// about a window of another client that has gone fail instead of ending the process: the host has
// an X error handler of its own, as every toolkit host has. Opened with nullptr where there is no
// X server. Kept free of JUCE: Xlib's names clash with JUCE's.
_XDisplay* openHostDisplay();
void closeHostDisplay (_XDisplay*);
} // namespace tarvo::host
