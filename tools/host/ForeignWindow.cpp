/*
 * Drives a plain Xlib top-level window for embedding tests: the constructor opens its own display
 * connection and creates and maps the window, and the plug-in's editor becomes its first child.
 * XTest input is sent at window-relative points translated to the screen, presses passing the
 * keyboard focus as a toolkit host does. readEvents drains the queue to count the plug-in windows'
 * resizes and their events after destruction. Window changes and input end in XSync.
 */
#include "tools/host/ForeignWindow.h"

#include "tools/host/HostDisplay.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace tarvo::host
{
namespace
{
constexpr int inputSettleMs = 5; // lets the X server deliver one fake event before the next

::Window xw (std::uint64_t w) { return static_cast<::Window> (w); }

void pause (int ms) { std::this_thread::sleep_for (std::chrono::milliseconds (ms)); }

// The keysym for one character and whether Shift must be held for it.
std::pair<KeySym, bool> keysymFor (char c)
{
    // Upper case types the lower-case key with Shift: 'C' gives XK_a + 2, which is XK_c, with
    // Shift held.
    if (c >= 'A' && c <= 'Z')
        return { static_cast<KeySym> (XK_a + (c - 'A')), true };
    // Keysyms of ASCII letters and digits equal their character codes, so the character is its own
    // keysym.
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return { static_cast<KeySym> (c), false };
    switch (c)
    {
        case ' ': return { XK_space, false };
        case '-': return { XK_minus, false };
        case '.': return { XK_period, false };
        case ',': return { XK_comma, false };
        case '_': return { XK_underscore, true };
        default:  return { NoSymbol, false };
    }
}
} // namespace

ForeignWindow::ForeignWindow (int width, int height)
{
    // A failed connection leaves dpy null; the destructor and the querying methods that test it
    // return early.
    dpy = openHostDisplay();
    if (dpy == nullptr)
        return;
    const auto screen = DefaultScreen (dpy);
    XSetWindowAttributes attributes {};
    attributes.background_pixel = BlackPixel (dpy, screen);
    // SubstructureNotifyMask brings the ConfigureNotify and DestroyNotify events of the plug-in's
    // child windows that readEvents counts.
    attributes.event_mask = StructureNotifyMask | SubstructureNotifyMask | FocusChangeMask;
    window = XCreateWindow (dpy, RootWindow (dpy, screen), 40, 40, (unsigned) width, (unsigned) height, 0,
                            CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName (dpy, xw (window), "TARVO-20 embedding test host");
    setMapped (true);
}

ForeignWindow::~ForeignWindow()
{
    if (dpy == nullptr)
        return;
    // Our window goes first: destroying the frame first would destroy the reparented window with
    // it, leaving the next call a gone window.
    if (window != 0)
        XDestroyWindow (dpy, xw (window));
    if (frame != 0)
        XDestroyWindow (dpy, xw (frame));
    closeHostDisplay (dpy);
}

void ForeignWindow::sync() { XSync (dpy, False); }

ForeignWindow::Box ForeignWindow::size()
{
    XWindowAttributes a {};
    if (dpy == nullptr || ! XGetWindowAttributes (dpy, xw (window), &a))
        return {};
    return { 0, 0, a.width, a.height };
}

void ForeignWindow::resize (int width, int height)
{
    XResizeWindow (dpy, xw (window), (unsigned) width, (unsigned) height);
    sync();
}

void ForeignWindow::place (int screenX, int screenY)
{
    XMoveWindow (dpy, xw (window), screenX, screenY);
    sync();
}

void ForeignWindow::setMapped (bool mapped)
{
    if (mapped)
        XMapRaised (dpy, xw (window));
    else
        XUnmapWindow (dpy, xw (window));
    sync();
}

void ForeignWindow::reparentIntoFrame()
{
    XWindowAttributes a {};
    if (dpy == nullptr || frame != 0 || ! XGetWindowAttributes (dpy, xw (window), &a))
        return;
    const auto screen = DefaultScreen (dpy);
    XSetWindowAttributes attributes {};
    attributes.background_pixel = BlackPixel (dpy, screen);
    // The frame takes our window's place and size and is not mapped, so after the reparent our
    // window is not viewable until setFrameMapped (true).
    frame = XCreateWindow (dpy, RootWindow (dpy, screen), a.x, a.y, (unsigned) a.width, (unsigned) a.height, 0,
                           CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    XReparentWindow (dpy, xw (window), xw (frame), 0, 0);
    sync();
}

void ForeignWindow::setFrameMapped (bool mapped)
{
    if (frame == 0)
        return;
    if (mapped)
        XMapRaised (dpy, xw (frame));
    else
        XUnmapWindow (dpy, xw (frame));
    sync();
}

std::uint64_t ForeignWindow::pluginWindow()
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (dpy == nullptr || ! XQueryTree (dpy, xw (window), &root, &parent, &children, &count))
        return 0;
    // XQueryTree lists children bottom to top, so this is the lowest child in the stacking order.
    const std::uint64_t first = count > 0 ? children[0] : 0;
    if (children != nullptr)
        XFree (children);
    return first;
}

ForeignWindow::Box ForeignWindow::pluginWindowSize()
{
    const auto child = pluginWindow();
    XWindowAttributes a {};
    if (child == 0 || ! XGetWindowAttributes (dpy, xw (child), &a))
        return {};
    // The place is relative to our window, the child's parent, which pressButton's hit test relies
    // on.
    return { a.x, a.y, a.width, a.height };
}

void ForeignWindow::movePointer (int x, int y)
{
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    // XTest moves the pointer in screen coordinates, so the point is translated first: with our
    // window at 40, 40 on the screen, (10, 5) goes to (50, 45).
    XTranslateCoordinates (dpy, xw (window), DefaultRootWindow (dpy), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (dpy, DefaultScreen (dpy), rootX, rootY, CurrentTime);
    sync();
    pause (inputSettleMs);
}

bool ForeignWindow::pressReachesUs (int x, int y)
{
    int rootX = 0, rootY = 0, sameX = 0, sameY = 0;
    ::Window child = 0, topmost = 0;
    XTranslateCoordinates (dpy, xw (window), DefaultRootWindow (dpy), x, y, &rootX, &rootY, &child);
    // From the root to itself: the child named is the topmost top-level window shown at the point.
    XTranslateCoordinates (dpy, DefaultRootWindow (dpy), DefaultRootWindow (dpy), rootX, rootY, &sameX, &sameY, &topmost);
    // After reparentIntoFrame the frame, not our window, is the top-level window found at the
    // point.
    return topmost == xw (window) || (frame != 0 && topmost == xw (frame));
}

void ForeignWindow::pressButton (int x, int y)
{
    // As a toolkit host does: its own window has the keyboard focus until a click into the
    // embedded window, which the host then passes the focus to, right after the button press. A
    // click on the host's own area leaves the focus with the host. A press on a window of the
    // plug-in's own that lies over ours (an open menu) never reaches the host, which leaves the
    // focus where it is: taking it before such a press would tell the plug-in that the user went
    // to another program, and its menu could close before the press arrives.
    const bool reachesUs = pressReachesUs (x, y);
    const auto plugin = pluginWindowSize();
    // Half-open bounds: with the plug-in at (0, 0, 200, 100), x = 199 is inside and x = 200 is
    // not; an empty box contains no point.
    const bool intoPlugin = x >= plugin.x && y >= plugin.y && x < plugin.x + plugin.width && y < plugin.y + plugin.height;
    if (reachesUs)
    {
        // Our window gets the focus and the server handles it before the press is sent, so the
        // press never precedes the change of focus.
        XSetInputFocus (dpy, xw (window), RevertToParent, CurrentTime);
        sync();
        pause (inputSettleMs);
    }
    XTestFakeButtonEvent (dpy, 1, True, CurrentTime);
    // The focus passes to the plug-in only after the press is queued, and only for a press that
    // lands on our window inside the plug-in's box.
    if (const auto pluginId = pluginWindow(); pluginId != 0 && reachesUs && intoPlugin)
        XSetInputFocus (dpy, xw (pluginId), RevertToParent, CurrentTime);
    sync();
    pause (inputSettleMs);
}

void ForeignWindow::click (int x, int y, bool withControl)
{
    movePointer (x, y);
    const auto control = XKeysymToKeycode (dpy, XK_Control_L);
    if (withControl)
        XTestFakeKeyEvent (dpy, control, True, CurrentTime);
    pressButton (x, y);
    XTestFakeButtonEvent (dpy, 1, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent (dpy, control, False, CurrentTime);
    sync();
}

void ForeignWindow::hover (int x, int y) { movePointer (x, y); }

void ForeignWindow::drag (int fromX, int fromY, int toX, int toY)
{
    constexpr int steps = 8;
    movePointer (fromX, fromY);
    pressButton (fromX, fromY);
    // Integer steps toward the target, the last exactly on it: from x = 0 to 10 the pointer goes
    // 1, 2, 3, 5, 6, 7, 8, 10.
    for (int i = 1; i <= steps; ++i)
        movePointer (fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    XTestFakeButtonEvent (dpy, 1, False, CurrentTime);
    sync();
}

void ForeignWindow::type (const std::string& text)
{
    const auto shift = XKeysymToKeycode (dpy, XK_Shift_L);
    for (auto c : text)
    {
        const auto [sym, needsShift] = keysymFor (c);
        const auto code = XKeysymToKeycode (dpy, sym);
        if (sym == NoSymbol || code == 0)
            continue;
        tapKey (code, needsShift ? shift : 0);
        pause (inputSettleMs);
    }
}

void ForeignWindow::pressKey (const char* keyName, bool withControl)
{
    // An unknown key name gives NoSymbol and keycode 0, and no key is sent.
    const auto code = XKeysymToKeycode (dpy, XStringToKeysym (keyName));
    const auto control = XKeysymToKeycode (dpy, XK_Control_L);
    if (code != 0)
        tapKey (code, withControl ? control : 0);
}

void ForeignWindow::tapKey (unsigned int keycode, unsigned int modifierKeycode)
{
    if (modifierKeycode != 0)
        XTestFakeKeyEvent (dpy, modifierKeycode, True, CurrentTime);
    XTestFakeKeyEvent (dpy, keycode, True, CurrentTime);
    XTestFakeKeyEvent (dpy, keycode, False, CurrentTime);
    if (modifierKeycode != 0)
        XTestFakeKeyEvent (dpy, modifierKeycode, False, CurrentTime);
    sync();
}

std::vector<std::uint32_t> ForeignWindow::capturePluginWindow (Box& box)
{
    box = pluginWindowSize();
    std::vector<std::uint32_t> pixels;
    const auto child = pluginWindow();
    XWindowAttributes a {};
    // The server refuses the pixels of a window that is not viewable (yet): none to read.
    if (child == 0 || box.isEmpty() || ! XGetWindowAttributes (dpy, xw (child), &a) || a.map_state != IsViewable)
    {
        box = {};
        return pixels;
    }
    sync();
    auto* image = XGetImage (dpy, xw (child), 0, 0, (unsigned) box.width, (unsigned) box.height, AllPlanes, ZPixmap);
    if (image == nullptr)
        return pixels;
    pixels.reserve ((size_t) box.width * (size_t) box.height);
    for (int y = 0; y < box.height; ++y)
        for (int x = 0; x < box.width; ++x)
            pixels.push_back ((std::uint32_t) XGetPixel (image, x, y) & 0xffffffu);
    XDestroyImage (image);
    return pixels;
}

std::uint32_t ForeignWindow::screenPixel (int x, int y)
{
    int rootX = 0, rootY = 0;
    ::Window child = 0;
    XTranslateCoordinates (dpy, xw (window), DefaultRootWindow (dpy), x, y, &rootX, &rootY, &child);
    // Read from the root window, so it shows whatever lies on top there, a plug-in's menu over
    // ours included.
    auto* image = XGetImage (dpy, DefaultRootWindow (dpy), rootX, rootY, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const auto pixel = (std::uint32_t) XGetPixel (image, 0, 0) & 0xffffffu;
    XDestroyImage (image);
    return pixel;
}

std::vector<ForeignWindow::Box> ForeignWindow::otherShownWindows()
{
    std::vector<Box> shown;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (dpy == nullptr || ! XQueryTree (dpy, DefaultRootWindow (dpy), &root, &parent, &children, &count))
        return shown;
    int ourX = 0, ourY = 0;
    ::Window child = 0;
    XTranslateCoordinates (dpy, xw (window), DefaultRootWindow (dpy), 0, 0, &ourX, &ourY, &child);
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes a {};
        // Skips our own window and any window that is not viewable or is input-only, since those
        // show nothing.
        if (children[i] == xw (window) || ! XGetWindowAttributes (dpy, children[i], &a) || a.map_state != IsViewable
            || a.c_class != InputOutput)
            continue;
        // Root children report root coordinates; subtracting our origin makes them ours: with us
        // at (40, 40) a menu at (100, 60) becomes (60, 20).
        shown.push_back ({ a.x - ourX, a.y - ourY, a.width, a.height });
    }
    if (children != nullptr)
        XFree (children);
    return shown;
}

std::uint64_t ForeignWindow::focusWindow()
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus (dpy, &focus, &revert);
    return focus == PointerRoot ? 0 : focus;
}

void ForeignWindow::readEvents()
{
    if (dpy == nullptr)
        return;
    // Reads only events already received; XPending does not wait for more.
    while (XPending (dpy) > 0)
    {
        XEvent e {};
        XNextEvent (dpy, &e);
        // For these two events xany.window reads the parent that selected them, so the changed
        // window comes from the event's own field.
        const auto about = e.type == ConfigureNotify ? e.xconfigure.window
                           : e.type == DestroyNotify ? e.xdestroywindow.window
                                                     : e.xany.window;
        if (about == xw (window))
            continue;
        // Checked before a DestroyNotify is recorded, so a window's own DestroyNotify is not
        // counted but anything naming it later is.
        if (destroyed.count (about) != 0)
            ++afterDestroy;
        if (e.type == DestroyNotify)
            destroyed.insert (about);
        if (e.type == ConfigureNotify)
        {
            const Box s { 0, 0, e.xconfigure.width, e.xconfigure.height };
            auto& known = childSizes[about];
            // The first size seen is only recorded: 400x300, then 400x300 after a move, then
            // 500x300 counts one resize.
            if (! known.isEmpty() && (known.width != s.width || known.height != s.height))
                ++resizes;
            known = s;
        }
    }
}

void ForeignWindow::setXftDpi (_XDisplay* d, int dpi)
{
    // What "xrdb -merge" stores: the resource database as text on the root window.
    if (dpi <= 0)
    {
        XDeleteProperty (d, DefaultRootWindow (d), XA_RESOURCE_MANAGER);
        XSync (d, False);
        return;
    }
    // With dpi 144 the text is Xft.dpi, a tab, 144 and a newline; PropModeReplace discards any
    // other resources the property held.
    const auto resources = "Xft.dpi:\t" + std::to_string (dpi) + "\n";
    XChangeProperty (d, DefaultRootWindow (d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*> (resources.c_str()), (int) resources.size());
    XSync (d, False);
}
} // namespace tarvo::host
