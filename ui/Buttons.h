#pragma once

#include <JuceHeader.h>

#include <functional>

// The editor's switches and keys: juce::Buttons that differ only in their drawing and in a few
// settings. Clicking, toggling and parameter binding are juce::Button's own; the editor binds the
// toggling ones with juce::ButtonParameterAttachment and sets their "paramId" property.
//
// LampButton, KeyButton and BatToggle ignore the right mouse button (press and release), so that a
// right click reaches the editor's control menu without pressing or toggling them.
namespace tarvo::ui
{
// A square lamp key with its label printed on it, lit cream when on.
class LampButton : public juce::Button
{
public:
    LampButton() : juce::Button ({}) {}

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};

// A hardware push key (ratio and meter keys), its cap inset 8 px in the bounds.
class KeyButton : public juce::Button
{
public:
    // redLamp: a lit key glows red-orange instead of cream; deepShade: a deeper, longer shade over
    // the key's top.
    KeyButton (bool redLamp, bool deepShade);
    ~KeyButton() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    bool redLamp;
    bool deepShade;
};

// The faceplate's 34 x 66 bat-handle toggle switch: lever up when on. Starts on and toggles on
// every click.
class BatToggle : public juce::Button
{
public:
    BatToggle();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    // The pixel scale of the image this toggle last drew for the state (0 before the first paint).
    float renderedScale (bool on) const { return rendered[on ? 1 : 0].scale; }

private:
    // The toggle's own copy of the cached image per state, so that two windows at different
    // scales each keep theirs instead of re-rendering the shared cache entry on every repaint.
    struct Rendered
    {
        float scale = 0.0f;
        juce::Image image;
    };
    Rendered rendered[2];
};

// A flat toolbar button: its name or an icon, a hover outline, and a light face while latched on.
class ToolButton : public juce::Button
{
public:
    ToolButton (const juce::String& name, bool latching);
    ~ToolButton() override;

    // Draws the icon into the area in the ink colour instead of the name; set by the creator.
    std::function<void (juce::Graphics&, juce::Rectangle<float>, juce::Colour)> drawIcon;

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    bool latching;
};
} // namespace tarvo::ui
