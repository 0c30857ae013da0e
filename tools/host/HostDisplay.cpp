#include "tools/host/HostDisplay.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace tarvo::host
{
namespace
{
// The host asks about windows of other clients: the plug-in's, which a plug-in with a message
// thread of its own (the CLAP) creates and destroys while the host's thread asks. A window that a
// listing of the screen named may be gone by the next question about it (JUCE makes a menu's window
// twice as the menu opens). On one of the host's connections such an error is a failed question:
// the call returns 0 and the host takes the window as not shown. Every other error goes to the
// handler that was there before (Xlib's default, which ends the process: a fault shows).
// The handler runs on whichever thread reads an error, also within closeHostDisplay.
std::recursive_mutex displaysLock;
std::vector<Display*> hostDisplays;
XErrorHandler previousHandler = nullptr;

bool isHostDisplay (Display* d)
{
    const std::lock_guard<std::recursive_mutex> lock (displaysLock);
    return std::find (hostDisplays.begin(), hostDisplays.end(), d) != hostDisplays.end();
}

bool namesAGoneWindow (const XErrorEvent& e) { return e.error_code == BadWindow || e.error_code == BadDrawable; }

int onXError (Display* d, XErrorEvent* e)
{
    if (namesAGoneWindow (*e) && isHostDisplay (d))
        return 0;
    return previousHandler (d, e);
}

// A host installs its handler as it starts, as a toolkit does: here before main, so before any
// plug-in runs (a plug-in may swap the process's handler for a moment from a thread of its own).
[[maybe_unused]] const bool handlerInstalled = []
{
    previousHandler = XSetErrorHandler (onXError);
    return true;
}();
} // namespace

_XDisplay* openHostDisplay()
{
    auto* d = XOpenDisplay (nullptr);
    if (d != nullptr)
    {
        const std::lock_guard<std::recursive_mutex> lock (displaysLock);
        hostDisplays.push_back (d);
    }
    return d;
}

void closeHostDisplay (_XDisplay* d)
{
    if (d == nullptr)
        return;
    // Listed until it is closed: the errors of its last requests arrive while it closes, and a
    // connection another thread opens meanwhile cannot get its address while it is listed.
    const std::lock_guard<std::recursive_mutex> lock (displaysLock);
    XCloseDisplay (d);
    hostDisplays.erase (std::remove (hostDisplays.begin(), hostDisplays.end(), d), hostDisplays.end());
}
} // namespace tarvo::host
