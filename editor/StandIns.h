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

// The preset browser: opens under the toolbar's preset name, closes through dismiss().
class BrowserStandIn final : public StandIn
{
public:
    BrowserStandIn();
    void showBelow (juce::Rectangle<int> nameArea);
    void dismiss();
    std::function<void()> onClose;
};
} // namespace tarvo::editor
