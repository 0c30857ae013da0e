#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Keep Xlib's macros (None, Bool, Status ...) out of every file that includes this one.
struct _XDisplay;

namespace tarvo::host
{
// A host's own window as a non-JUCE host makes it: a plain top-level X window created with
// XCreateWindow on a display connection of its own, into which a plug-in's editor is embedded
// through the format's own call. Input goes through the X server as a user's would (XTest), and
// the window watches what happens to the windows the plug-in puts into it. Kept free of JUCE:
// Xlib's names clash with JUCE's.
class ForeignWindow
{
public:
    struct Box
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool isEmpty() const noexcept { return width <= 0 || height <= 0; }
    };

    ForeignWindow (int width, int height);
    ~ForeignWindow();
    ForeignWindow (const ForeignWindow&) = delete;
    ForeignWindow& operator= (const ForeignWindow&) = delete;

    std::uint64_t id() const noexcept { return window; }
    Box size(); // the window's own size in physical pixels

    void resize (int width, int height);
    // Moves our window to a place on the screen, as a window manager places a host's window after
    // the host has shown it.
    void place (int screenX, int screenY);
    void setMapped (bool mapped);
    // As a window manager does with a new top-level window: puts ours into a frame window of its
    // own, which stays unmapped until setFrameMapped (true).
    void reparentIntoFrame();
    void setFrameMapped (bool mapped);

    // The plug-in's window inside ours (its first child), 0 when there is none; its size in
    // physical pixels and whether the X server says it is viewable.
    std::uint64_t pluginWindow();
    Box pluginWindowSize();

    // A left click at a point of our window (physical pixels; over the plug-in's window, our own
    // area beside it, or a menu window of the plug-in's lying over ours), a typed text (ASCII
    // letters, digits, space and a few signs) and single keys by X key name ("Escape", "Return",
    // "BackSpace").
    void click (int x, int y, bool withControl = false);
    // The pointer moved to a point of our window (physical pixels) with no button held, and a drag
    // with the left button from one point to another, in steps as a hand moves.
    void hover (int x, int y);
    void drag (int fromX, int fromY, int toX, int toY);
    void type (const std::string& text);
    void pressKey (const char* keyName, bool withControl = false);
    // The plug-in window's pixels as the X server shows them (0xRRGGBB, row by row) and its size;
    // empty when there is none or it is not viewable.
    std::vector<std::uint32_t> capturePluginWindow (Box& size);
    // One pixel of the screen as the X server shows it there (0xRRGGBB), at a point of our window
    // (physical pixels, possibly outside it: over a menu window of the plug-in's own, say).
    std::uint32_t screenPixel (int x, int y);
    // The top-level windows of other clients shown on the screen (a plug-in's menu windows), their
    // places relative to our window, in stacking order (the topmost last).
    std::vector<Box> otherShownWindows();
    // The window the X server gives the keyboard focus to, 0 for none or PointerRoot.
    std::uint64_t focusWindow();

    // Reads the X events that arrived for our window and its children so far.
    void readEvents();
    // Size changes of the plug-in's windows inside ours (ConfigureNotify with a new size) seen so far.
    int childResizes() const noexcept { return resizes; }
    // Events that named a window of the plug-in after its DestroyNotify had been seen.
    int eventsForDestroyedWindows() const noexcept { return afterDestroy; }

    // The desktop's text scale as xrdb sets it (the screen's RESOURCE_MANAGER "Xft.dpi"); a dpi of
    // 0 removes the setting.
    static void setXftDpi (_XDisplay*, int dpi);
    _XDisplay* display() const noexcept { return dpy; }

private:
    // Presses and releases the key with this keycode, holding the modifier key (0: none) around it.
    void tapKey (unsigned int keycode, unsigned int modifierKeycode);
    void movePointer (int x, int y); // within our window, physical pixels
    // Presses the left button at a point of our window (physical pixels), the pointer already
    // there, passing the focus as a toolkit host does (ForeignWindow.cpp).
    void pressButton (int x, int y);
    // Whether a press at a point of our window reaches it: no window of another client (a
    // plug-in's menu) lies over it there.
    bool pressReachesUs (int x, int y);
    void sync();

    _XDisplay* dpy = nullptr;
    std::uint64_t window = 0;
    std::uint64_t frame = 0;
    std::set<std::uint64_t> destroyed;
    std::map<std::uint64_t, Box> childSizes;
    int resizes = 0;
    int afterDestroy = 0;
};
} // namespace tarvo::host
