#pragma once

#include <JuceHeader.h>
#include <gtest/gtest.h>

// Test support for the UI: render a component to an image and sample pixels with tolerances, and
// drive a component on a real (headless X) desktop window with real mouse and key events through
// its window peer, as the operating system would.
namespace tarvo::test::ui
{
// The component and its children as an ARGB image of its size times scale.
juce::Image renderComponent (juce::Component& component, float scale = 1.0f);

// A picture painted by paint into a transparent ARGB image of width x height logical pixels.
juce::Image renderPainter (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                           float scale = 1.0f);

// Passes when every channel (alpha included) of pixel (x, y) is within tolerance of expected.
testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected,
                                    int tolerance);

// True when both images have the same size and every pixel is identical.
bool sameImage (const juce::Image& a, const juce::Image& b);

// Runs the message loop for about the given time. Only for what takes time by design (a menu
// ignores a release in its first 250 ms) or needs no check: a test waits for what it checks.
void pumpMessages (int milliseconds = 50);
// Runs the message loop until done() holds or the event bound (tests/support/EventWait.h) has
// passed; returns done().
bool pumpUntil (const std::function<bool()>& done);
// Runs every message posted so far (a menu's chosen action, a text field's Return, an overlay's
// deletion, change broadcasts) and the window events Xlib holds, however slowly the machine runs:
// a check after it sees what they did, or that they did nothing.
void runPostedMessages();

// The first visible component under root (root included) whose "paramId" is id.
juce::Component* findControl (juce::Component& root, const juce::String& id);

// The first component of type T anywhere under parent, depth first.
template <typename T>
T* find (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<T*> (child))
            return found;
        if (auto* deeper = find<T> (*child))
            return deeper;
    }
    return nullptr;
}

// Laid over a whole editor, a transparent component that the window paints wherever it repaints
// anything: it counts the paints and the bounds of the area they covered.
class PaintProbe final : public juce::Component
{
public:
    PaintProbe() { setInterceptsMouseClicks (false, false); }

    void paint (juce::Graphics& g) override
    {
        ++paints;
        painted = painted.getUnion (g.getClipBounds());
    }

    void reset()
    {
        paints = 0;
        painted = {};
    }

    int paints = 0;
    juce::Rectangle<int> painted;
};

// Counts its own ticks: a stretch of time bounded by timer events (at an editor clock's period, say).
struct TickCounter final : juce::Timer
{
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};

// Shows a component in its own top-level window on the desktop for the object's life. Each event
// below is handled before it returns, and so is every message it posted (runPostedMessages).
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& component, juce::Point<int> topLeft = { 40, 40 });
    ~DesktopWindow();

    juce::ComponentPeer& peer() const;

    // A left click (or with other modifiers, e.g. right button) at position in the component.
    void click (juce::Point<float> position, juce::ModifierKeys buttons = juce::ModifierKeys::leftButtonModifier);
    // Press at from, move in steps to to, release there; keys are held modifier keys (Shift, Ctrl).
    void drag (juce::Point<float> from, juce::Point<float> to, int steps = 8,
               juce::ModifierKeys keys = juce::ModifierKeys());
    // Two left clicks in quick succession.
    void doubleClick (juce::Point<float> position);
    // One wheel event at position; keys are held modifier keys.
    void wheel (juce::Point<float> position, float deltaX, float deltaY,
                juce::ModifierKeys keys = juce::ModifierKeys());
    void moveTo (juce::Point<float> position);
    // The key goes to the component that has the keyboard focus (the shown one gets it first).
    bool pressKey (const juce::KeyPress& key);
    // Types the characters one key press at a time.
    void typeText (const juce::String& text);

    // One raw pointer event (buttons and held keys in mods) at position in the component.
    // Keyboard modifiers reach JUCE's mouse events through the process-wide current modifiers,
    // as a window peer sets them from the system's events; msSinceLast spaces the event times.
    void sendMouse (juce::Point<float> position, juce::ModifierKeys mods, int msSinceLast = 1000);

private:
    // JUCE's mouse source is the process's: a window closed mid-drag leaves its button held, and
    // the next window's first event would then be taken as that button's release.
    void releaseButtonsLeftHeld();

    juce::Component& shown;
    // One clock for every window of the process: JUCE's mouse source outlives a window and counts a
    // click as a double click when its time follows an earlier one closely, also when it goes back.
    static inline juce::int64 eventTime = 0;
};
} // namespace tarvo::test::ui
