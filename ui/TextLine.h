#pragma once

#include <JuceHeader.h>

#include <optional>

// One line of text in an embedded font, with the few symbols the UI uses that a face lacks
// ("▸", "▾", "▴", "☰", "→", "⇥", "⌕" in every face, "∞" in Marcellus) drawn as paths in the same size instead of the face's
// empty-box glyph.
namespace tarvo::ui
{
// A symbol drawn as a path: its outline with the pen at (0, 0) on the baseline, and its advance.
struct SymbolGlyph
{
    juce::Path outline;
    float advance = 0.0f;
};

// The path of a symbol at the size of font; nothing for characters without a drawn form.
std::optional<SymbolGlyph> symbolGlyph (juce::juce_wchar c, const juce::Font& font);

// The advance width of text in font, extra spacing and drawn symbols included.
float textLineWidth (const juce::Font& font, const juce::String& text);

// Draws text in font and the current colour with its pen starting at (x, baseline).
void drawTextLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x,
                   float baseline);

// Graphics::drawText with drawn symbols: one line in font and the current colour, placed in box by
// justification (vertically centred on the line's ascent + descent), and shortened with "..."
// when useEllipsis is set and it is too wide. Text without drawn symbols goes to Graphics::drawText.
void drawTextInBox (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                    juce::Rectangle<float> box, juce::Justification justification, bool useEllipsis);

// Graphics::drawSingleLineText with drawn symbols: the pen starts at x (left), ends at x (right) or
// the line is centred on x (horizontallyCentred); the baseline is at baseline.
void drawSingleLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x,
                     float baseline, juce::Justification justification);
} // namespace tarvo::ui
