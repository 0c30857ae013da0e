#include "tests/support/ui/UiTestSupport.h"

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

void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

DesktopWindow::DesktopWindow (juce::Component& component, juce::Point<int> topLeft) : shown (component)
{
    shown.setTopLeftPosition (topLeft);
    shown.setWantsKeyboardFocus (true);
    shown.addToDesktop (0); // a plain top-level window, as a host gives an editor
    shown.setVisible (true);
    shown.toFront (true);
    for (int i = 0; i < 40 && ! shown.isShowing(); ++i)
        pumpMessages (10);
    pumpMessages (20);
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

void DesktopWindow::mouseEvent (juce::Point<float> position, juce::ModifierKeys mods)
{
    // Event times only need to rise; a fixed step keeps double-click detection out of the way.
    eventTime += 1000;
    peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             eventTime);
}

void DesktopWindow::moveTo (juce::Point<float> position)
{
    mouseEvent (position, juce::ModifierKeys());
    pumpMessages (5);
}

void DesktopWindow::click (juce::Point<float> position, juce::ModifierKeys buttons)
{
    moveTo (position);
    mouseEvent (position, buttons);
    mouseEvent (position, buttons.withoutMouseButtons());
    pumpMessages (5);
}

void DesktopWindow::drag (juce::Point<float> from, juce::Point<float> to, int steps)
{
    const auto buttons = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    moveTo (from);
    mouseEvent (from, buttons);
    for (int i = 1; i <= steps; ++i)
        mouseEvent (from + (to - from) * ((float) i / (float) steps), buttons);
    mouseEvent (to, juce::ModifierKeys());
    pumpMessages (5);
}

bool DesktopWindow::pressKey (const juce::KeyPress& key)
{
    if (! shown.hasKeyboardFocus (true))
        shown.grabKeyboardFocus();
    const auto handled = peer().handleKeyPress (key);
    pumpMessages (5);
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
} // namespace tarvo::test::ui
