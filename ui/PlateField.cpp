/*
 * Styles and paints the plates' one-line text fields. styleFieldBox turns a TextEditor fully
 * transparent, with an amber caret and selection, so that the well painted by paintFieldWell under
 * it shows through. The well is a dark rounded recess with an inner shadow and a faint outline,
 * and it gains an amber ring while its field has the focus.
 */
#include "ui/PlateField.h"

#include "ui/Palette.h"
#include "ui/Shadows.h"

#include <algorithm>

namespace tarvo::ui
{
namespace
{
const juce::Colour wellGround { 0x61000000 };  // the field wells cut into the card
const juce::Colour wellOutline { 0x17ffffff }; // a well without the focus
} // namespace

void styleFieldBox (juce::TextEditor& box, const juce::Font& boxFont, juce::Colour text, int leftIndent)
{
    box.setFont (boxFont);
    box.setColour (juce::TextEditor::textColourId, text);
    // Selected text keeps the normal text colour and is marked only by the translucent amber
    // highlight.
    box.setColour (juce::TextEditor::highlightedTextColourId, text);
    // Background, both outlines and shadow are transparent, so the painted well is the field's
    // only ground.
    box.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    box.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    box.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    box.setColour (juce::TextEditor::highlightColourId, colours::amber::light.withAlpha ((juce::uint8) 0x4c));
    box.setColour (juce::CaretComponent::caretColourId, juce::Colour (colours::amber::ink));
    box.setJustification (juce::Justification::centredLeft);
    box.setIndents (leftIndent, 0);
    // With no border, leftIndent alone places the text.
    box.setBorder ({ 0, 0, 0, 0 });
}

void paintFieldWell (juce::Graphics& g, juce::Rectangle<float> r, bool focused)
{
    constexpr float corner = 5.0f;
    juce::Path well;
    well.addRoundedRectangle (r, corner);
    g.setColour (wellGround);
    g.fillPath (well);
    // Shadow dropped 1 px down with a 3 px blur, so the well reads as cut into the card.
    innerShadow (g, well, colours::shadow::soft, 0.0f, 1.0f, 3.0f);

    if (focused)
    {
        g.setColour (colours::amber::light.withAlpha ((juce::uint8) 0x1f));
        // A soft glow 1 px outside the well; its corner of 6 follows the well's corner of 5 grown
        // by 1.
        g.drawRoundedRectangle (r.expanded (1.0f), 6.0f, 2.0f);
    }
    g.setColour (focused ? colours::amber::light.withAlpha ((juce::uint8) 0x8c) : wellOutline);
    // Inset by half a pixel so the 1 px line falls on whole pixels; the max keeps a rectangle
    // under 1 px from getting a negative size.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, std::max (r.getWidth() - 1.0f, 0.0f),
                            std::max (r.getHeight() - 1.0f, 0.0f), corner, 1.0f);
}
} // namespace tarvo::ui
