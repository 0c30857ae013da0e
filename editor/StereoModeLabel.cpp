/*
 * Draws a small STEREO heading, then the mode as L/R or M/S in the current era's panel style, then
 * a filled triangle after the text. Non-right presses go to onClick; midSide is set from outside
 * and only read here.
 */
#include "editor/StereoModeLabel.h"

#include "parameters/ParameterIds.h"
#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

namespace tarvo::editor
{
namespace
{
const juce::Colour headingInk { 0xff96927f };
} // namespace

StereoModeLabel::StereoModeLabel()
{
    setTooltip (juce::String::fromUTF8 ("STEREO \xc2\xb7 L/R: left and right, M/S: mid and side. Click to switch"));
    getProperties().set ("paramId", paramIds::stereoMode);
}

void StereoModeLabel::mouseDown (const juce::MouseEvent& e)
{
    // Right presses return early so this label never takes them.
    if (e.mods.isRightButtonDown())
        return;
    if (onClick)
        onClick();
}

void StereoModeLabel::paint (juce::Graphics& g)
{
    const auto small = ui::font (ui::Face::barlowCondensedSemiBold, 6.5f, 0.2f);
    g.setColour (headingInk);
    const juce::String heading ("STEREO");
    ui::drawTextInBox (g, small, heading, { 4.0f, 3.0f, ui::compat::stringWidth (small, heading) + 4.0f, 8.0f },
                       juce::Justification::centredLeft, false);

    // The style is looked up on every paint, so an era change shows at the next repaint.
    const auto& style = ui::panelStyle (eraProvider ? eraProvider() : 1);
    const juce::String mode (midSide ? "M/S" : "L/R");
    ui::drawLabel (g, mode, 4.0f, 14.5f, style);

    // The triangle starts 8 px past the mode text's width as measured in the 11 pt face, so it
    // moves with the L/R or M/S width.
    const float o = ui::compat::stringWidth (ui::font (ui::Face::barlowCondensedSemiBold, 11.0f, 0.2f), mode) + 8.0f;
    juce::Path triangle;
    triangle.addTriangle (o, 18.5f, o + 6.0f, 18.5f, o + 3.0f, 22.0f);
    g.setColour (style.text);
    g.fillPath (triangle);
}
} // namespace tarvo::editor
