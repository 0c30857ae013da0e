/*
 * Draws and drives a toggle key. The constructor makes clicks toggle, the mouse overrides hand
 * only non-right-button events to Button, and paintButton draws a recessed body with a segment
 * face and its caption. paintSegmentCaption is a free function that other segment faces share.
 */
#include "editor/LensKey.h"

#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"
#include "ui/KeyPainters.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"

namespace tarvo::editor
{
LensKey::LensKey (const juce::String& name) : juce::Button (name)
{
    setButtonText (name);
    setClickingTogglesState (true);
}

void LensKey::mouseDown (const juce::MouseEvent& e)
{
    // Down and up are both withheld for the right button, so Button never registers a press and
    // the toggle state stays as it was.
    if (! e.mods.isRightButtonDown())
        juce::Button::mouseDown (e);
}

void LensKey::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown())
        juce::Button::mouseUp (e);
}

void paintSegmentCaption (juce::Graphics& g, const juce::String& text, float centreX, float top,
                          float faceHeight, bool lit)
{
    const auto f = ui::font (ui::Face::barlowCondensedSemiBold, 11.0f, 0.04f);
    const float t = ui::compat::stringWidth (f, text);
    // The box starts half the text width left of centreX and is 4 px wider than the text, so
    // left-justified text ends up centred without being clipped.
    const auto box = [&] (float y) { return juce::Rectangle<float> (centreX - t * 0.5f, y, t + 4.0f, faceHeight); };
    const auto just = juce::Justification::centredLeft;
    if (! lit)
    {
        // Unlit: a deep-shadow copy goes 1 px higher, then the legend colour is set for the main
        // text drawn after the branch.
        g.setColour (tarvo::ui::colours::shadow::deep);
        ui::drawTextInBox (g, f, text, box (top - 1.0f), just, false);
        g.setColour (tarvo::ui::colours::text::legend);
    }
    else
    {
        g.setColour (tarvo::ui::colours::slate);
    }
    ui::drawTextInBox (g, f, text, box (top), just, false);
}

void LensKey::paintButton (juce::Graphics& g, bool, bool)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path body;
    // The body is 1 px shorter than the key, so the lip filled from y = 1 shows as a line below
    // it; jmax keeps the height from going negative.
    body.addRoundedRectangle (0.0f, 0.0f, w, juce::jmax (h - 1.0f, 0.0f), 3.0f);
    g.setColour (tarvo::ui::colours::highlight::lip); // light lip under the body
    g.fillRoundedRectangle (0.0f, 1.0f, w, h - 1.0f, 3.0f);
    g.setColour (tarvo::ui::colours::panel::well);
    g.fillPath (body);
    ui::innerShadow (g, body, juce::Colours::black, 0.0f, 2.0f, 3.0f);

    // Inset by 3 px on the left, right and top and 4 px at the bottom: a 40x20 key gets a 34x13
    // face at (3, 3).
    const juce::Rectangle<float> face (3.0f, 3.0f, juce::jmax (w - 6.0f, 0.0f), juce::jmax (h - 7.0f, 0.0f));
    const bool on = getToggleState();
    ui::paintSegmentKey (g, face, on);
    // Centred on the face: its left edge at 3 plus half its width.
    paintSegmentCaption (g, getButtonText(), 3.0f + face.getWidth() * 0.5f, 3.0f, face.getHeight(), on);
}
} // namespace tarvo::editor
