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
} // namespace tarvo::editor
