/*
 * Lays text out word-wrapped after breaking its over-wide words, and caches the layout against the
 * last text and width.
 */
#include "ui/WrappedTextLayout.h"

#include "ui/WordBreak.h"

namespace tarvo::ui
{
WrappedTextLayout::WrappedTextLayout (juce::Font textFont, juce::Colour textColour, float spacing)
    : font (std::move (textFont)), colour (textColour), lineSpacing (spacing)
{
}

const juce::TextLayout& WrappedTextLayout::layout (const juce::String& text, float width)
{
    // The check on layouts stops a first call with empty text at width 0 from returning the empty,
    // never-built layout.
    if (layouts > 0 && text == laidOutText && width == laidOutWidth)
        return laidOut;

    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::topLeft);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.setLineSpacing (lineSpacing);
    attributed.append (withLongWordsBroken (text, font, width), font, colour);
    laidOut.createLayout (attributed, width);
    laidOutText = text;
    laidOutWidth = width;
    ++layouts;
    return laidOut;
}
} // namespace tarvo::ui
