#pragma once

#include <cstdint>

// Keep Xlib's macros (None, Bool, Status ...) out of every file that includes this one.
struct _XDisplay;

namespace tarvo::host
{
// The X server's screen as a user has it, on a display connection of its own: the pointer and the
// keyboard (fake input through XTest, which arrives as a user's would, in whatever window lies
// under the pointer), and whether a window shows. Screen coordinates in physical pixels. Kept free
// of JUCE: Xlib's names clash with JUCE's.
class XScreen
{
public:
    XScreen();
    ~XScreen();
    XScreen (const XScreen&) = delete;
    XScreen& operator= (const XScreen&) = delete;

    bool isOpen() const noexcept { return dpy != nullptr; }

    struct Point
    {
        int x = 0, y = 0;
    };
    Point pointer();
    void moveTo (Point);
    // A press and release of the right button where the pointer is.
    void rightClick();
    // A key by its X name ("Down", "Return", "Escape").
    void pressKey (const char* keyName);

    // Whether the server shows the window: it and every window above it are mapped.
    bool isViewable (std::uint64_t window);

private:
    void sync();

    _XDisplay* dpy = nullptr;
};
} // namespace tarvo::host
