// The headless rig itself: a component on a real (Xvfb) desktop receives mouse and key events
// sent through its window peer, and renders to an image whose pixels can be sampled.
#include "tests/support/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A fixed 120 × 80 component that paints two known colours and records every mouse and key event
// it receives, so the tests can compare what was sent with what arrived.
class Probe : public juce::Component
{
public:
    Probe() { setSize (120, 80); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff203040));
        g.setColour (juce::Colour (0xffeee4c8));
        // The right half gets the second colour, so one sample at x 30 and one at x 90 tell the
        // halves apart.
        g.fillRect (60, 0, 60, 80);
    }
    void mouseDown (const juce::MouseEvent& e) override
    {
        downs.add (e.position);
        // isPopupMenu is true for the right-button press sent below, so this counts right clicks
        // apart from left ones.
        rightClicks += e.mods.isPopupMenu() ? 1 : 0;
    }
    void mouseDrag (const juce::MouseEvent& e) override { lastDrag = e.position; }
    void mouseUp (const juce::MouseEvent&) override { ++ups; }
    bool keyPressed (const juce::KeyPress& key) override
    {
        keys.add (key);
        // Returning true marks the key as handled by this component.
        return true;
    }

    juce::Array<juce::Point<float>> downs;
    juce::Point<float> lastDrag;
    int ups = 0, rightClicks = 0;
    juce::Array<juce::KeyPress> keys;
};
} // namespace

TEST (UiRig, RealMouseAndKeyEventsReachTheComponent)
{
    Probe probe;
    tarvo::test::ui::DesktopWindow window (probe);
    ASSERT_TRUE (probe.isShowing());

    window.click ({ 30.0f, 20.0f });
    ASSERT_EQ (probe.downs.size(), 1);
    EXPECT_EQ (probe.downs[0], juce::Point<float> (30.0f, 20.0f));
    EXPECT_EQ (probe.ups, 1);

    window.click ({ 10.0f, 10.0f }, juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (probe.rightClicks, 1);

    window.drag ({ 20.0f, 20.0f }, { 100.0f, 60.0f });
    // Only the last drag position is kept, so it must equal the drag's end point.
    EXPECT_EQ (probe.lastDrag, juce::Point<float> (100.0f, 60.0f));

    EXPECT_TRUE (window.pressKey (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 'z')));
    ASSERT_EQ (probe.keys.size(), 1);
    EXPECT_EQ (probe.keys[0], juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 'z'));
}

TEST (UiRig, ComponentRendersAtEveryScale)
{
    Probe probe;
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = tarvo::test::ui::renderComponent (probe, scale);
        // At scale 2 the image is 240 pixels wide.
        ASSERT_EQ (image.getWidth(), juce::roundToInt (120 * scale));
        // The tolerance is 0, so the colours must come out exact. Only x is scaled, because both
        // halves fill the full height.
        EXPECT_TRUE (tarvo::test::ui::pixelNear (image, juce::roundToInt (30 * scale), 10, juce::Colour (0xff203040), 0));
        EXPECT_TRUE (tarvo::test::ui::pixelNear (image, juce::roundToInt (90 * scale), 10, juce::Colour (0xffeee4c8), 0));
    }
}
