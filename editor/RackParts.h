#pragma once

#include <JuceHeader.h>

#include <functional>

// The small components the editor content is built from.
namespace tarvo::editor
{
// The shared grain texture tiled over what lies below; takes no mouse clicks.
class Grain final : public juce::Component
{
public:
    Grain();
    void paint (juce::Graphics&) override;
};

// The scrolling stack of faceplates, strip and drawer.
class Rack final : public juce::Component
{
public:
    ~Rack() override;
    void paint (juce::Graphics&) override;
    std::function<void (juce::Graphics&)> painter;
};

class RackViewport final : public juce::Viewport
{
public:
    ~RackViewport() override;
    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;
    std::function<void (const juce::Rectangle<int>&)> onVisibleAreaChanged;
};
} // namespace tarvo::editor
