#pragma once

#include <JuceHeader.h>

#include <functional>
#include <optional>

// A notice or a question that a part of the UI below the editor (the preset browser) hands to the
// editor, which shows it on its own notice plate, scaled and drawn with the other plates. Message
// thread only.
namespace tarvo::ui
{
struct PlateQuestion
{
    juce::String title, message;
    juce::String okLabel { "OK" };
    juce::String cancelLabel;            // empty: a notice with its one key
    bool okOnReturn = true;              // false where Return must not confirm (a deletion)
    std::optional<juce::String> field;   // a one-line text field with this text, for a typed answer
    // Once: true for the OK key (or Return), false for CANCEL, Escape, a click outside or the
    // plate's going; text is the field's text (empty without one).
    std::function<void (bool ok, const juce::String& text)> answer;
};

// Shows the question over the editor's overlay layer that holds over; returns what it opened, so
// the asker's owner can close it when it goes (nullptr when nothing opened).
using PlateAsker = std::function<juce::Component* (juce::Component& over, PlateQuestion)>;
} // namespace tarvo::ui
