#pragma once

#include <JuceHeader.h>

#include "ui/EraSkins.h"

// The legends of the editor: one anchored line, the engraved panel label, and the faceplate's
// engraved printing.
namespace tarvo::ui
{
// Anchor of drawText: which point of the line x is.
enum TextAnchor
{
    anchorLeft = 0,
    anchorCentre = 1,
    anchorRight = 2 // and any other value
};

// One line in a box with its top at y and the given height: anchor 0 puts the left edge at x,
// 1 centres the line on x, anything else puts the right edge at x. The box is the text's width
// + 4 wide; the line is vertically centred in it and never shortened. Leaves font and colour set.
void drawText (juce::Graphics& g, const juce::String& text, float x, float y, float height, int anchor,
               const juce::Font& font, juce::Colour colour);

// A panel label at (x, y), box 13 high, in Barlow Condensed SemiBold 11 (tracking 0.06): the style's
// under-copy moved by style.underOffset, then the text.
void drawLabel (juce::Graphics& g, const juce::String& text, float x, float y, const PanelStyle& style);

// Engraved printing on the faceplate: dark passes 0.7 above and 0.3 below, a faint light pass
// 1 below, then the text in the skin's legend colour.
void drawEngravedText (juce::Graphics& g, const juce::String& text, float x, float y, float height,
                       int anchor, const juce::Font& font, const EraSkin& skin);

// The light pass of an engraving: white, fainter on dark plates.
juce::Colour engravingHighlight (const EraSkin& skin);
} // namespace tarvo::ui
