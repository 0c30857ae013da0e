#pragma once

#include <JuceHeader.h>

#include <functional>

// Placeholders for the editor's children that are not built yet: each one has the child's real
// size and interface the content needs, and paints a plain rectangle with its name, so layout,
// scrolling and sizing behave as with the real panels.
namespace tarvo::editor
{
class StandIn : public juce::Component
{
public:
    StandIn (const juce::String& name, int width, int height, juce::Colour fill);
    void paint (juce::Graphics&) override;

protected:
    virtual juce::String caption() const { return getName(); }

private:
    juce::Colour fill;
};

class ToolbarStandIn final : public StandIn
{
public:
    ToolbarStandIn();
    void mouseDown (const juce::MouseEvent&) override;

    // The preset-name area (toolbar coordinates) when the name is clicked.
    std::function<void (juce::Rectangle<int>)> onPresetNameClick;
    juce::Component* overlayParent = nullptr;
    juce::LookAndFeel* menuLookAndFeel = nullptr;

    static juce::Rectangle<int> presetNameArea() { return { 330, 6, 240, 27 }; }
};

class FaceplateStandIn final : public StandIn
{
public:
    FaceplateStandIn (int unit, bool linked, int side);

    void setDualUnitMode (int mode);
    int dualUnitMode() const noexcept { return mode; }

    const int unit;
    const bool linked;
    const int side; // the stereo side it edits: 0 L / Mid, 1 Both, 2 R / Side

private:
    juce::String caption() const override;
    int mode = 0;
};

class StripStandIn final : public StandIn
{
public:
    StripStandIn();
    // The ADVANCED key's state and caption, as the content sets them.
    void showAdvancedOpen (bool open);
    bool advancedOpen = false;
    juce::String advancedCaption { juce::String::fromUTF8 ("ADVANCED \xe2\x96\xbe") };

private:
    juce::String caption() const override;
};

// The preset browser: opens under the toolbar's preset name, closes through dismiss().
class BrowserStandIn final : public StandIn
{
public:
    BrowserStandIn();
    void showBelow (juce::Rectangle<int> nameArea);
    void dismiss();
    std::function<void()> onClose;
};

// Catches the click outside the open browser.
class DismisserStandIn final : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    std::function<void()> onClick;
};
} // namespace tarvo::editor
