#pragma once

#include <JuceHeader.h>

#include <memory>
#include <vector>

namespace tarvo::ui
{
class LiveClock;

// Whether an editor can be seen at all: its window and every window above it are mapped (a host
// unmaps its own window when it closes the editor, a window manager unmaps an iconified one), and
// the editor is not zero-sized. One gate per editor; every editor timer honours it (GatedTimer, and
// the live parts' LiveClock), so a hidden editor runs no timers and so repaints nothing, and it
// catches up at once when shown.
// The X server's map and unmap events of the window and its ancestors arrive on a display
// connection of the gate's own, read by the message loop when they come (no polling).
// Message thread only.
class ViewGate : private juce::ComponentListener
{
public:
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void viewabilityChanged (bool viewable) = 0;
        virtual void gateDeleted() = 0;
    };

    explicit ViewGate (juce::Component& editor);
    ~ViewGate() override;

    bool isViewable() const noexcept { return viewable; }
    void addListener (Listener*);
    void removeListener (Listener*);
    // Called once each time the editor turns viewable (the first time included).
    std::function<void()> onShown;
    // The one clock of the editor's live parts (LiveClock.h).
    LiveClock& liveClock() noexcept { return *clock; }
    // The editor's window, null while it has none.
    juce::ComponentPeer* peer() const { return editor.getPeer(); }

    // The gate of the editor that holds c (c itself included), null outside any gated editor.
    static ViewGate* of (const juce::Component& c);

private:
    class WindowWatch;

    void componentMovedOrResized (juce::Component&, bool, bool) override { update(); }
    void componentVisibilityChanged (juce::Component&) override { update(); }
    void componentParentHierarchyChanged (juce::Component&) override { watchWindow(); }
    void watchWindow();
    void update();

    juce::Component& editor;
    std::unique_ptr<WindowWatch> watch;
    std::vector<Listener*> listeners;
    bool viewable = false;
    std::unique_ptr<LiveClock> clock;
};

// A drop-in for juce::Timer in an editor component: it ticks only while the editor it belongs to is
// viewable (ViewGate), and ticks once at once when the editor is shown again. The component's
// gate is looked up when the timer starts and at its ticks, so it may start before the component
// is placed into an editor. Outside any gated editor it is a plain timer.
class GatedTimer : private ViewGate::Listener
{
public:
    // owner: the component the timer works for, never null (the one deriving from it, often
    // privately, which hides the component from a cast).
    explicit GatedTimer (juce::Component* owner);
    ~GatedTimer() override;

    void startTimer (int intervalMs);
    void stopTimer();
    // Whether the owner wants ticks (running or waiting for the editor to be shown).
    bool isTimerRunning() const noexcept { return interval > 0; }

    virtual void timerCallback() = 0;

private:
    struct Clock final : juce::Timer
    {
        explicit Clock (GatedTimer& o) : owner (o) {}
        void timerCallback() override { owner.tick(); }
        GatedTimer& owner;
    };

    void tick();
    bool findGate();
    void viewabilityChanged (bool viewable) override;
    void gateDeleted() override { gate = nullptr; }

    juce::Component& component;
    Clock clock { *this };
    ViewGate* gate = nullptr;
    int interval = 0;
};

// Editor work done so far in this binary: ticks of editor timers and paints of editor windows. A
// host's test reads it through the exported tarvo_editor_activity() to see that a hidden editor does
// nothing, and the paints alone through tarvo_editor_paints() to see that an editor at rest repaints
// nothing. Any thread may read them.
void noteEditorActivity() noexcept;
void noteEditorPaint() noexcept; // counts as activity too
} // namespace tarvo::ui

extern "C" __attribute__ ((visibility ("default"))) unsigned long long tarvo_editor_activity() noexcept;
extern "C" __attribute__ ((visibility ("default"))) unsigned long long tarvo_editor_paints() noexcept;
