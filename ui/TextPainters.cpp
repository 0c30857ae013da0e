/*
 * Draws the editor's legends through drawTextInBox: one anchored line, a two-pass panel label and
 * a four-pass engraving, where each pass paints over the one before.
 */
#include "ui/TextPainters.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"

namespace tarvo::ui
{
namespace
{
constexpr float boxSlack = 4.0f;     // the box is this much wider than the text
constexpr float labelHeight = 13.0f; // box height of a panel label
const juce::Colour engravingShade { colours::shadow::heavy };

const juce::Font& labelFont()
{
    // Built once on first use and shared by every label.
    static const juce::Font f = font (Face::barlowCondensedSemiBold, 11.0f, 0.06f);
    return f;
}
} // namespace

void drawText (juce::Graphics& g, const juce::String& text, float x, float y, float height, int anchor,
               const juce::Font& font, juce::Colour colour)
{
    const auto width = textLineWidth (font, text);
    const auto left = anchor == anchorLeft ? x : anchor == anchorCentre ? x - 0.5f * width : x - width;
    g.setFont (font);
    g.setColour (colour);
    // The box spans the measured width plus boxSlack and is left-justified, so the extra space
    // falls to the right of the text.
    drawTextInBox (g, font, text, { left, y, width + boxSlack, height }, juce::Justification::centredLeft, false);
}

void drawLabel (juce::Graphics& g, const juce::String& text, float x, float y, const PanelStyle& style)
{
    // The under-copy is drawn first so the text covers it.
    drawText (g, text, x, y + style.underOffset, labelHeight, anchorLeft, labelFont(), style.textUnder);
    drawText (g, text, x, y, labelHeight, anchorLeft, labelFont(), style.text);
}

juce::Colour engravingHighlight (const EraSkin& skin)
{
    return juce::Colours::white.withAlpha ((juce::uint8) (skin.darkPlate ? 0x1c : 0x45));
}

void drawEngravedText (juce::Graphics& g, const juce::String& text, float x, float y, float height,
                       int anchor, const juce::Font& font, const EraSkin& skin)
{
    // The legend pass comes last and lies on top of the shade and highlight passes.
    drawText (g, text, x, y - 0.7f, height, anchor, font, engravingShade);
    drawText (g, text, x, y + 0.3f, height, anchor, font, engravingShade);
    drawText (g, text, x, y + 1.0f, height, anchor, font, engravingHighlight (skin));
    drawText (g, text, x, y, height, anchor, font, skin.legend);
}
} // namespace tarvo::ui
