#pragma once

#include <JuceHeader.h>

// Word-wrapped text in JUCE's layout keeps a word whole on a line of its own, and one wider than
// the line is then cut at the edge. Broken first, its pieces each fit. Message thread only.
namespace tarvo::ui
{
// text with every word (a run without white space) wider than width in font broken into pieces
// that each fit, one piece per line; other words and the white space stay as they are.
juce::String withLongWordsBroken (const juce::String& text, const juce::Font& font, float width);
} // namespace tarvo::ui
