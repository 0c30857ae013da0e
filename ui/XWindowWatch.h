#pragma once

#include <cstdint>
#include <vector>

struct _XDisplay;

namespace tarvo::ui
{
// Watches one X window and every window above it for map, unmap, reparent and resize
// (StructureNotify) on a display connection of its own, so that JUCE's event loop never sees
// those events. Kept free of JUCE: Xlib's names clash with JUCE's. One thread at a time.
class XWindowWatch
{
public:
    explicit XWindowWatch (std::uintptr_t window);
    ~XWindowWatch();
    XWindowWatch (const XWindowWatch&) = delete;
    XWindowWatch& operator= (const XWindowWatch&) = delete;

    bool isOpen() const noexcept { return display != nullptr; }
    std::uintptr_t window() const noexcept { return watchedWindow; }
    int fileDescriptor() const; // readable when events arrived
    // Reads what arrived; true when anything did (the window may have changed its state).
    bool readEvents();
    // Mapped with all its ancestors (the X server's IsViewable).
    bool isViewable();

private:
    void selectAncestors();
    void selectAncestorsNow();

    _XDisplay* display = nullptr;
    std::uintptr_t watchedWindow;
    std::vector<std::uintptr_t> watched;
    bool selected = false; // every window above was found and watched
};
} // namespace tarvo::ui
