#pragma once

#include <JuceHeader.h>

// A toggle key of the panels (the strip's UNIT LINK): a dark lens with a segment face that lights
// when on and the key's name printed on it. Every left click toggles it; a right click does nothing
// here, so the editor's control menu can open for the key's "paramId" instead.
namespace tarvo::editor
{
class LensKey : public juce::Button
{
public:
    explicit LensKey (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};

// The caption on a segment face: centred on centreX in a box of faceHeight from top, a cream text
// over a shadow 1 px higher when off, dark ink when lit. Shared by the lens key and the unit picker.
void paintSegmentCaption (juce::Graphics& g, const juce::String& text, float centreX, float top,
                          float faceHeight, bool lit);
} // namespace tarvo::editor
