#pragma once

#include <JuceHeader.h>

// The editor's bottom-right resize grip: engraved ridges in the panel's look, inside the scaled
// content (so it grows with the UI size) and under the overlays, inert while one is open. A drag
// resizes the editor window through the editor's size constrainer, which turns the new width into
// the UI scale. Message thread only.
namespace tarvo::editor
{
class CornerResizer final : public juce::Component
{
public:
    explicit CornerResizer (juce::AudioProcessorEditor& editorToResize);

    static constexpr int size = 16; // logical px, bottom-right corner of the content

    // The grip in area (its bottom-right corner is the window's); lit while hovered or dragged.
    static void paintGrip (juce::Graphics& g, juce::Rectangle<float> area, bool lit);

    // An overlay is open over the content or the editor: the grip takes no clicks.
    bool isInert() const;

    void paint (juce::Graphics& g) override;
    bool hitTest (int x, int y) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    juce::Point<float> pointerInEditor (const juce::MouseEvent& e) const;

    juce::AudioProcessorEditor& editor;
    juce::Rectangle<int> startBounds;
    juce::Point<float> startPointer; // in the editor's own coordinates, unscaled by the UI scale
    bool resizing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CornerResizer)
};
} // namespace tarvo::editor
