#pragma once

#include <JuceHeader.h>

#include "ui/ViewGate.h"

#include <memory>

// The editor's one floating read-out: a small dark callout above the control being touched, with
// the parameter's name and value text. It fades in and out by itself and hosts the in-place field
// in which a value is typed. Message thread only.
namespace tarvo::ui
{
class ValueBubble : public juce::Component, private tarvo::ui::GatedTimer
{
public:
    ValueBubble();
    ~ValueBubble() override;

    // Shows name and value above area (in source's coordinates); ignored while a value is typed.
    void show (juce::Component& source, juce::Rectangle<float> area, const juce::String& name,
               const juce::String& value);
    // Starts the fade-out that many milliseconds from now; ignored while a value is typed.
    void hideAfter (int milliseconds);
    // Sizes and places the bubble above area (in source's coordinates) inside its parent.
    void placeOver (juce::Component& source, juce::Rectangle<float> area);
    // Opens the type-in field over area, prefilled with the parameter's value without its unit.
    void typeIn (juce::Component& source, juce::Rectangle<float> area, juce::RangedAudioParameter& parameter);
    // Closes the type-in field; commit sets the typed value as one gesture.
    void closeEditor (bool commit);

    bool isTyping() const { return editor != nullptr; }
    float getFadeLevel() const { return alpha; }
    const juce::String& getNameText() const { return name; }
    const juce::String& getValueText() const { return value; }
    juce::TextEditor* getTypeInField() const { return editor.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void commitTypedText (juce::RangedAudioParameter& parameter, const juce::String& text);
    float nameWidth() const;
    juce::Rectangle<int> fieldBounds() const;

    juce::String name;
    juce::String value;
    float alpha = 0.0f;
    float targetAlpha = 0.0f;
    double hideAt = 0.0; // high-resolution milliseconds; 0 = no pending hide
    std::unique_ptr<juce::TextEditor> editor;
    juce::RangedAudioParameter* typedParam = nullptr;
};
} // namespace tarvo::ui
