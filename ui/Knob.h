#pragma once

#include <JuceHeader.h>

#include <functional>
#include <memory>

// The editor's rotary control, bound to one parameter: a cached, lit knob texture with a pointer
// bar, played with a vertical drag (Shift or, on a linked knob, Ctrl for fine), the wheel, a
// double-click (default) and Ctrl+click (type a value into the shared bubble). Optionally the
// first part of its travel switches a boolean parameter on (a detent shown as a word), and a
// Shift-drag can report its changes so that another knob follows. Message thread only.
namespace tarvo::ui
{
class ValueBubble;

class Knob : public juce::Component, public juce::SettableTooltipClient
{
public:
    Knob (juce::RangedAudioParameter& param, juce::UndoManager* undoManager, float radius);
    ~Knob() override;

    // The first zone (share of the travel) switches detentParam on and shows label; the rest maps
    // onto lo..hi, in the units of the knob's own parameter.
    void setDetent (juce::RangedAudioParameter& detentParam, const juce::String& label, float zone, float lo,
                    float hi, juce::UndoManager* undoManager);
    // The knob's centre in the editor's unscaled 900-wide coordinates (drives the lighting), the
    // texture variant (-1 default) and the era whose skin the texture takes (empty: era 1).
    void setLook (juce::Point<float> panelPosition, int style, std::function<int()> eraProvider);

    // A gesture driven by another knob's linked drag.
    void beginLinkedGesture();
    void nudge (float delta); // in parameter units
    void endLinkedGesture();

    // Travel position 0..1 as drawn: 0 while the detent parameter is on.
    float detentPosition() const;
    // The knob face: a square of side 2 x radius centred on the component.
    juce::Rectangle<float> faceBounds() const;

    float normalisedPosition() const { return position; } // normalised value of the parameter
    juce::ParameterAttachment& getAttachment() { return attachment; }
    juce::RangedAudioParameter& getParameter() const { return param; }
    float getRadius() const { return radius; }

    std::function<void (float delta)> onLinkedDelta;
    std::function<void()> onDragStart;
    std::function<void()> onDragEnd;
    std::function<void (float oldValue, float newValue, bool final)> onChange;
    ValueBubble* bubble = nullptr; // shared, not owned; null: no bubble and no type-in
    int steps = 0;                 // positions of a stepped knob; 0 or 1: continuous
    float fineFactor = 3.5f;       // divisor of the fine drag and wheel

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;
    juce::String getTooltip() override;

private:
    float valueAt (float normalised) const; // plain, snapped value at a position
    bool ignoresClicks (const juce::MouseEvent& e) const;
    bool detentIsOn() const;
    void setNormalised (float p, bool partOfGesture);
    void setDetentPosition (float t, bool partOfGesture);
    void setDetentParameter (bool on);
    float wheelTravelTarget (float move) const;
    void showBubble();
    void scheduleBubbleHide();
    void renderTextureIfStale (float pixelScale, int era);

    juce::RangedAudioParameter& param;
    juce::UndoManager* const undoManager;
    juce::ParameterAttachment attachment;
    float radius;
    float position = 0.0f;
    float dragPosition = 0.0f;
    float lastMouseY = 0.0f;
    bool linkedGestureActive = false;
    bool dragging = false;
    juce::Image texture;
    float textureScale = 0.0f;
    int textureEra = -1;
    juce::Point<float> panelPosition;
    int style = -1;
    std::function<int()> eraProvider;
    juce::RangedAudioParameter* detentParam = nullptr;
    std::unique_ptr<juce::ParameterAttachment> detentAttachment;
    juce::String detentLabel;
    float detentZone = 0.0f;
    float detentLow = 0.0f;
    float detentHigh = 1.0f;
};
} // namespace tarvo::ui
