#pragma once

#include <JuceHeader.h>

#include <optional>

// One line of text in an embedded font, with the few symbols the UI uses that a face lacks
// ("▸" in every face, "∞" in Marcellus) drawn as paths in the same size instead of the face's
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
} // namespace tarvo::ui
