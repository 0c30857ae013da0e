#include "ui/XWindowWatch.h"

#include <X11/Xlib.h>

namespace tarvo::ui
{
namespace
{
// Xlib's default error handler ends the process. Our requests name windows of another connection
// (JUCE's, the host's), which may not exist yet or any more: their errors are counted here while
// the requests run, and every other error goes to the handler that was there before.
_XDisplay* quietDisplay = nullptr;
int quietErrors = 0;
XErrorHandler previousHandler = nullptr;

int countQuietly (Display* d, XErrorEvent* e)
{
    if (d == quietDisplay)
        return ++quietErrors, 0;
    return previousHandler != nullptr ? previousHandler (d, e) : 0;
}

// Runs some requests on d and waits for their answers; true when none of them failed.
template <typename Requests>
bool quietly (_XDisplay* d, Requests&& requests)
{
    quietDisplay = d;
    quietErrors = 0;
    previousHandler = XSetErrorHandler (countQuietly);
    requests();
    XSync (d, False);
    XSetErrorHandler (previousHandler);
    quietDisplay = nullptr;
    return quietErrors == 0;
}

constexpr int maxQuestionRounds = 8; // a host that keeps moving its windows cannot hold the thread
} // namespace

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
    selected = quietly (display, [this] { selectAncestorsNow(); });
}

void XWindowWatch::selectAncestorsNow()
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
    // A question's round trip reads the events that arrived meanwhile into Xlib's queue, where the
    // connection's descriptor no longer announces them: a reparent among them would leave the new
    // windows above unwatched (the frame a window manager maps last). They are read here, and the
    // question asked again, until none came along with the answer.
    int state = IsViewable;
    for (int round = 0; round < maxQuestionRounds; ++round)
    {
        XWindowAttributes attributes {};
        Status found = 0;
        if (! quietly (display, [&] { found = XGetWindowAttributes (display, (Window) watchedWindow, &attributes); }) || found == 0)
            return true; // not there (yet): no way to tell, never stop the editor
        if (! selected)
            selectAncestors(); // the window did not exist when the watch began
        state = attributes.map_state;
        if (XQLength (display) == 0)
            break;
        readEvents();
    }
    return state == IsViewable;
}
} // namespace tarvo::ui
