#pragma once

#include <JuceHeader.h>

namespace tarvo::ui
{
// A text laid out word-wrapped to a width, every word wider than the width broken across lines
// (WordBreak.h), and kept until the text or the width changes: breaking a long word measures it
// piece by piece, far too dear to repeat on every paint and mouse move. Message thread only.
class WrappedTextLayout
{
public:
    WrappedTextLayout (juce::Font font, juce::Colour colour, float lineSpacing);

    // The layout of text at width, top-left justified; laid out again only when the text or the
    // width differs from the last call's.
    const juce::TextLayout& layout (const juce::String& text, float width);
    // How many times it has laid a text out.
    int layoutCount() const noexcept { return layouts; }

private:
    juce::Font font;
    juce::Colour colour;
    float lineSpacing;
    juce::String laidOutText;
    float laidOutWidth = 0.0f;
    juce::TextLayout laidOut;
    int layouts = 0;
};
} // namespace tarvo::ui
