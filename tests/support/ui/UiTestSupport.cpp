#include "tests/support/ui/UiTestSupport.h"

#include "tests/support/EventWait.h"
#include "tests/support/MessageQueue.h"

#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <cstdlib>

namespace tarvo::test::ui
{
juce::Image renderComponent (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

juce::Image renderPainter (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                           float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale),
                       juce::roundToInt ((float) height * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

testing::AssertionResult pixelNear (const juce::Image& image, int x, int y, juce::Colour expected,
                                    int tolerance)
{
    const auto actual = image.getPixelAt (x, y);
    const auto off = [&] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) > tolerance; };
    if (off (actual.getAlpha(), expected.getAlpha()) || off (actual.getRed(), expected.getRed())
        || off (actual.getGreen(), expected.getGreen()) || off (actual.getBlue(), expected.getBlue()))
        return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is 0x"
                                           << actual.toString() << ", expected 0x" << expected.toString()
                                           << " within " << tolerance;
    return testing::AssertionSuccess();
}

namespace
{
// Xlib may already have read the server's events into its own queue (while waiting for the reply
// to a request), where the message loop, which waits on the connection's socket, does not see
// them until the server sends something else. Focus events then arrive at a random later moment
// and move the keyboard focus under a test's feet. Calling the loop's socket callbacks hands them
// over at once; each callback only takes what is waiting (the X connection's drains Xlib's
// queue without blocking, the message queue's takes one posted message when there is one).
void deliverQueuedWindowEvents()
{
    for (const auto fd : juce::LinuxEventLoopInternal::getRegisteredFds())
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}
} // namespace

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    deliverQueuedWindowEvents();
}

bool pumpUntil (const std::function<bool()>& done)
{
    return waitFor (done, [] { pumpMessages (10); });
}

void runPostedMessages()
{
    if (! drainPostedMessages())
        ADD_FAILURE() << "the message queue never came round to a message posted last";
    deliverQueuedWindowEvents();
}

DesktopWindow::DesktopWindow (juce::Component& component, juce::Point<int> topLeft) : shown (component)
{
    shown.setTopLeftPosition (topLeft);
    shown.setWantsKeyboardFocus (true);
    shown.addToDesktop (0); // a plain top-level window, as a host gives an editor
    releaseButtonsLeftHeld();
    shown.setVisible (true);
    shown.toFront (true);
    // The window's keyboard focus comes from the X server once it has mapped the window (a request
    // made before that is refused, so it is made again until granted); once its event is handled,
    // JUCE has given the focus to the window's component. Handled later, it would take the focus
    // from a text field opened meanwhile. The server sends the focus event before its answer to
    // isFocused, so that event is in Xlib's queue by then and is handed over right after.
    const auto focused = waitFor ([this] { return shown.isShowing() && peer().isFocused(); }, [this]
    {
        pumpMessages (10);
        if (shown.isShowing() && ! peer().isFocused())
            peer().grabFocus();
    });
    deliverQueuedWindowEvents();
    if (! focused)
        ADD_FAILURE() << "the test window never got the keyboard focus";
}

DesktopWindow::~DesktopWindow()
{
    shown.removeFromDesktop();
    pumpMessages (10);
}

juce::ComponentPeer& DesktopWindow::peer() const
{
    auto* p = shown.getPeer();
    jassert (p != nullptr);
    return *p;
}

void DesktopWindow::sendMouse (juce::Point<float> position, juce::ModifierKeys mods, int msSinceLast)
{
    // Event times only need to rise; a long step keeps double-click detection out of the way.
    eventTime += msSinceLast;
    juce::ModifierKeys::currentModifiers = mods;
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             eventTime);
}

void DesktopWindow::releaseButtonsLeftHeld()
{
    if (! juce::Desktop::getInstance().getMainMouseSource().isDragging())
        return;
    // Released outside the window: the release reaches no component of this one.
    sendMouse ({ -10.0f, -10.0f }, juce::ModifierKeys());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
}

void DesktopWindow::moveTo (juce::Point<float> position)
{
    sendMouse (position, juce::ModifierKeys());
    runPostedMessages();
}

void DesktopWindow::click (juce::Point<float> position, juce::ModifierKeys buttons)
{
    moveTo (position);
    sendMouse (position, buttons);
    sendMouse (position, buttons.withoutMouseButtons());
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    runPostedMessages();
}

void DesktopWindow::doubleClick (juce::Point<float> position)
{
    const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    moveTo (position);
    sendMouse (position, left);
    sendMouse (position, juce::ModifierKeys(), 20);
    sendMouse (position, left, 20);
    sendMouse (position, juce::ModifierKeys(), 20);
    runPostedMessages();
}

void DesktopWindow::wheel (juce::Point<float> position, float deltaX, float deltaY, juce::ModifierKeys keys)
{
    moveTo (position);
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    juce::ModifierKeys::currentModifiers = keys;
    eventTime += 1000;
    peer().handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, eventTime, details);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    runPostedMessages();
}

void DesktopWindow::drag (juce::Point<float> from, juce::Point<float> to, int steps, juce::ModifierKeys keys)
{
    const auto buttons = keys.withFlags (juce::ModifierKeys::leftButtonModifier);
    moveTo (from);
    sendMouse (from, buttons);
    for (int i = 1; i <= steps; ++i)
        sendMouse (from + (to - from) * ((float) i / (float) steps), buttons);
    sendMouse (to, keys);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
    runPostedMessages();
}

bool DesktopWindow::pressKey (const juce::KeyPress& key)
{
    if (! shown.hasKeyboardFocus (true))
        shown.grabKeyboardFocus();
    const auto handled = peer().handleKeyPress (key);
    runPostedMessages();
    return handled;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

void DesktopWindow::typeText (const juce::String& text)
{
    for (auto c : text)
        pressKey (juce::KeyPress ((int) c, juce::ModifierKeys(), c));
}

juce::Component* findControl (juce::Component& root, const juce::String& id)
{
    if (root.isVisible() && root.getProperties()["paramId"].toString() == id)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findControl (*child, id))
            return found;
    return nullptr;
}

} // namespace tarvo::test::ui
