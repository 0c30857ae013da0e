#pragma once

#include <JuceHeader.h>

#include <functional>

// The strip's stereo-mode label: "STEREO" over L/R or M/S with a menu triangle. A left press calls
// onClick (the strip opens its stereo-mode menu); a right press is left to the editor's control
// menu, which finds the label by its "paramId" property "stereoMode".
namespace tarvo::editor
{
class StereoModeLabel : public juce::Component, public juce::SettableTooltipClient
{
public:
    StereoModeLabel();

    std::function<void()> onClick;
    std::function<int()> eraProvider; // the era whose panel style the label takes; empty: era 1
    bool midSide = false;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
};
} // namespace tarvo::editor
