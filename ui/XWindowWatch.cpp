#include "ui/XWindowWatch.h"

#include <X11/Xlib.h>

namespace tarvo::ui
{
XWindowWatch::XWindowWatch (std::uintptr_t w) : watchedWindow (w)
{
    display = XOpenDisplay (nullptr);
    if (display != nullptr)
        selectAncestors();
}

XWindowWatch::~XWindowWatch()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

int XWindowWatch::fileDescriptor() const { return display != nullptr ? ConnectionNumber (display) : -1; }

void XWindowWatch::selectAncestors()
{
    for (auto w : watched)
        XSelectInput (display, (Window) w, NoEventMask);
    watched.clear();
    for (auto w = (Window) watchedWindow; w != 0;)
    {
        XSelectInput (display, w, StructureNotifyMask);
        watched.push_back (w);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree (display, w, &root, &parent, &children, &count) == 0)
            break;
        if (children != nullptr)
            XFree (children);
        w = parent == root ? 0 : parent;
    }
    XFlush (display);
}

bool XWindowWatch::readEvents()
{
    if (display == nullptr)
        return false;
    bool any = false, reparented = false;
    while (XPending (display) > 0)
    {
        XEvent event {};
        XNextEvent (display, &event);
        reparented = reparented || event.type == ReparentNotify;
        any = true;
    }
    if (reparented)
        selectAncestors(); // the window now hangs below other windows
    return any;
}

bool XWindowWatch::isViewable()
{
    if (display == nullptr)
        return true; // no way to tell: never stop the editor
    XWindowAttributes attributes {};
    return XGetWindowAttributes (display, (Window) watchedWindow, &attributes) != 0 && attributes.map_state == IsViewable;
}
} // namespace tarvo::ui
