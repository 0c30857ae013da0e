/*
 * Routes mouse input and paints four juce::Button subclasses. LampButton, KeyButton and BatToggle
 * drop right-button events before juce::Button sees them. Lamp and key faces come from shared
 * painters, and a lamp prints its legend over the face. BatToggle keeps one image per state, drawn
 * at the device's pixel scale. ToolButton picks a latched face or a hover outline, then draws its
 * icon or its name in the ink that choice leaves.
 */
#include "ui/Buttons.h"

#include "ui/Fonts.h"
#include "ui/ImagePixels.h"
#include "ui/ImageScale.h"
#include "ui/KeyPainters.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"
#include "ui/ToggleImage.h"

namespace tarvo::ui
{
namespace
{
bool isRightButton (const juce::MouseEvent& e) { return e.mods.isRightButtonDown(); }

constexpr float lampInset = 6.0f;
constexpr float keyInset = 8.0f;
constexpr int batWidth = 34;
constexpr int batHeight = 66;

const juce::Colour latchedFace { 0xffe9e1c3 };
const juce::Colour latchedInk { 0xff1a1710 };
const juce::Colour hoverOutline { 0xff3a3c40 };

// Shrinks the bounds by the same margin on every side and clamps width and height at 0, so a
// component smaller than twice the margin gets an empty rectangle; e.g. 40 x 30 with 8 gives (8,
// 8, 24, 14).
juce::Rectangle<float> inset (const juce::Component& c, float by)
{
    return { by, by, juce::jmax ((float) c.getWidth() - 2.0f * by, 0.0f),
             juce::jmax ((float) c.getHeight() - 2.0f * by, 0.0f) };
}
} // namespace

void LampButton::mouseDown (const juce::MouseEvent& e)
{
    // Passing on only non-right presses keeps juce::Button from arming or toggling on a right
    // click; the release is filtered the same way.
    if (! isRightButton (e))
        juce::Button::mouseDown (e);
}

void LampButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isRightButton (e))
        juce::Button::mouseUp (e);
}

void LampButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto key = inset (*this, lampInset);
    paintLampKey (g, key, on);

    const auto text = getButtonText();
    if (text.isEmpty())
        return;

    juce::Graphics::ScopedSaveState saved (g);
    if (on) // the lit face is pressed in: smaller and 1 px lower
        g.addTransform (juce::AffineTransform::scale (0.96f, 0.96f, key.getCentreX(), key.getCentreY()).translated (0.0f, 1.0f));
    // The legend is centred by measuring it and starting half its width left of the middle; e.g. a
    // 30 px legend on a 60 px button starts at x 15. It is slate on the lit face and cream on the
    // unlit one.
    const auto legend = font (Face::barlowCondensedSemiBold, 11.0f, 0.04f);
    const auto width = textLineWidth (legend, text);
    drawText (g, text, (float) getWidth() / 2.0f - width / 2.0f, lampInset, key.getHeight(), anchorLeft, legend,
              on ? colours::slate : colours::cream);
}

KeyButton::KeyButton (bool red, bool deep) : juce::Button ({}), redLamp (red), deepShade (deep) {}

KeyButton::~KeyButton() = default;

void KeyButton::mouseDown (const juce::MouseEvent& e)
{
    if (! isRightButton (e))
        juce::Button::mouseDown (e);
}

void KeyButton::mouseUp (const juce::MouseEvent& e)
{
    if (! isRightButton (e))
        juce::Button::mouseUp (e);
}

void KeyButton::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto on = getToggleState();
    auto cap = inset (*this, keyInset);
    if (down && ! on) // an unlit key sinks while held; a lit one is drawn pressed in already
        cap.setY (keyInset + 1.0f);
    paintKeyCap (g, cap, on, redLamp, deepShade);
}

BatToggle::BatToggle() : juce::Button ({})
{
    setClickingTogglesState (true);
    // It starts on without a change notification; clicks then flip the state through juce::Button.
    setToggleState (true, juce::dontSendNotification);
    setSize (batWidth, batHeight);
}

void BatToggle::mouseDown (const juce::MouseEvent& e)
{
    if (! isRightButton (e))
        juce::Button::mouseDown (e);
}

void BatToggle::mouseUp (const juce::MouseEvent& e)
{
    if (! isRightButton (e))
        juce::Button::mouseUp (e);
}

void BatToggle::paintButton (juce::Graphics& g, bool, bool)
{
    const auto on = getToggleState();
    const auto scale = cachedImageScale (g.getInternalContext().getPhysicalPixelScaleFactor());
    // Each state's image is rendered again only when it is missing or was drawn at another pixel
    // scale; e.g. moving from a 1x to a 2x display re-renders the shown state once.
    auto& mine = rendered[on ? 1 : 0];
    if (mine.image.isNull() || ! juce::approximatelyEqual (mine.scale, scale))
        mine = { scale, renderToggleImage (on, scale) };

    if (! hasPixels (mine.image))
        return; // a failed render draws nothing
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (mine.image, getLocalBounds().toFloat());
}

ToolButton::ToolButton (const juce::String& name, bool latches) : juce::Button (name), latching (latches)
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ToolButton::~ToolButton() = default;

void ToolButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    auto ink = colours::muted;
    // Only a latching button shows its on state; a non-latching one that is toggled on draws like
    // an off one.
    if (latching && getToggleState())
    {
        g.setColour (latchedFace);
        g.fillRoundedRectangle (bounds, 3.0f);
        ink = latchedInk;
    }
    else if (highlighted)
    {
        g.setColour (hoverOutline);
        // The outline is inset by half its 1 px stroke, so the stroke stays inside the bounds.
        g.drawRoundedRectangle (inset (*this, 0.5f), 3.0f, 1.0f);
    }

    // With an icon set, the name is never drawn; the icon gets the full bounds and the ink chosen
    // above.
    if (drawIcon)
        drawIcon (g, bounds, ink);
    else
        drawText (g, getButtonText(), bounds.getWidth() / 2.0f, 0.0f, bounds.getHeight(), anchorCentre,
                  font (Face::barlowCondensedSemiBold, 11.0f, 0.08f), ink);
}
} // namespace tarvo::ui
