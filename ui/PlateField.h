#pragma once

#include <JuceHeader.h>

// The one-line text fields of the plates (the preset metadata plate, a notice asking for a name):
// a transparent TextEditor in a well cut into the card. Message thread only.
namespace tarvo::ui
{
// Font, text colour and left indent on a transparent box with the amber caret and selection.
void styleFieldBox (juce::TextEditor& box, const juce::Font& boxFont, juce::Colour text, int leftIndent);

// The well under a field at r; an amber ring while it has the keyboard focus.
void paintFieldWell (juce::Graphics& g, juce::Rectangle<float> r, bool focused);
} // namespace tarvo::ui
