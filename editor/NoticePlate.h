#pragma once

#include <JuceHeader.h>

// A short notice over the frozen, blurred editor (an update-check result and the like): a glass
// card with a title, the message wrapped to the card, and an OK key. Closes on OK, Return or
// Escape (without Shift, Ctrl and Alt) or a click outside the card; swallows every key while up.
// Deletes itself after dismissal. Message thread only.
class NoticePlate final : public juce::Component
{
public:
    NoticePlate (juce::String title, juce::String message);

    // Opens a notice over parent (the editor content) with a snapshot of it; returns the plate,
    // which belongs to no one and deletes itself when dismissed.
    static NoticePlate& showOver (juce::Component& parent, const juce::String& title, const juce::String& message);
    // The editor's own notices, titled with the product name.
    static NoticePlate& showNotice (juce::Component& parent, const juce::String& message);

    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getMessage() const noexcept { return message; }
    juce::Rectangle<float> cardBounds() const;
    juce::Rectangle<float> okBounds() const;

    void dismiss();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    juce::TextLayout messageLayout() const;

    juce::String title, message;
    juce::Image background;
    bool okHover = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticePlate)
};
