/*
 * Drives the X server as a user would, on a display connection opened at construction and closed
 * at destruction. It reads where the pointer is, fakes pointer motion, a right click and key
 * presses through XTest, and asks whether a window is viewable. Each input gesture ends with sync,
 * so each fake event has reached the server before the next one is sent. When the connection did
 * not open, every call does nothing or returns an empty or false result.
 */
#include "tools/host/XScreen.h"

#include "tools/host/HostDisplay.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace tarvo::host
{
namespace
{
constexpr int inputSettleMs = 5; // lets the X server deliver one fake event before the next
} // namespace

XScreen::XScreen() : dpy (openHostDisplay()) {}

XScreen::~XScreen() { closeHostDisplay (dpy); }

void XScreen::sync()
{
    // False keeps events already queued; XSync returns once the server has handled every request
    // sent so far.
    XSync (dpy, False);
    std::this_thread::sleep_for (std::chrono::milliseconds (inputSettleMs));
}

XScreen::Point XScreen::pointer()
{
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, x = 0, y = 0;
    unsigned int mask = 0;
    // A failed query gives the origin {0, 0}.
    if (dpy == nullptr || ! XQueryPointer (dpy, DefaultRootWindow (dpy), &root, &child, &rootX, &rootY, &x, &y, &mask))
        return {};
    return { rootX, rootY };
}

void XScreen::moveTo (Point p)
{
    if (dpy == nullptr)
        return;
    XTestFakeMotionEvent (dpy, DefaultScreen (dpy), p.x, p.y, CurrentTime);
    sync();
}

void XScreen::rightClick()
{
    if (dpy == nullptr)
        return;
    constexpr unsigned int rightButton = 3;
    XTestFakeButtonEvent (dpy, rightButton, True, CurrentTime);
    sync();
    XTestFakeButtonEvent (dpy, rightButton, False, CurrentTime);
    sync();
}

void XScreen::pressKey (const char* keyName)
{
    if (dpy == nullptr)
        return;
    // A name with no keysym, or a keysym with no key on this keyboard, gives keycode 0, and then
    // nothing is sent.
    if (const auto code = XKeysymToKeycode (dpy, XStringToKeysym (keyName)); code != 0)
    {
        XTestFakeKeyEvent (dpy, code, True, CurrentTime);
        XTestFakeKeyEvent (dpy, code, False, CurrentTime);
        sync();
    }
}

bool XScreen::isViewable (std::uint64_t window)
{
    XWindowAttributes attributes {};
    // IsViewable needs the window and all its ancestors mapped; a mapped window under an unmapped
    // parent reads as not viewable.
    return dpy != nullptr && XGetWindowAttributes (dpy, static_cast<::Window> (window), &attributes) != 0
           && attributes.map_state == IsViewable;
}
} // namespace tarvo::host
