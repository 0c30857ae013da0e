#pragma once

#include <JuceHeader.h>

#include <functional>
#include <vector>

// A recessed row of push segments for a choice parameter, one per choice, the selected one lit.
// A click chooses a segment as one complete parameter gesture. Message thread only.
namespace tarvo::ui
{
class SegmentedControl : public juce::Component, public juce::SettableTooltipClient
{
public:
    // One label and one face width (pixels) per segment; the control sizes itself to the row:
    // 3 px margins at both ends and 3 px gaps, 25 px high.
    SegmentedControl (juce::RangedAudioParameter& param, juce::UndoManager* undoManager,
                      juce::StringArray labels, std::vector<float> widths);
    ~SegmentedControl() override;

    // Called after every click that set an index, also when the index did not change.
    std::function<void (int oldIndex, int newIndex)> onChange;

    // The captions; an owner may replace them and repaint.
    juce::StringArray labels;

    // Segment i's face inside the control.
    juce::Rectangle<float> segmentBounds (int i) const;
    int getSelected() const { return selected; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    int segmentAt (float x) const;

    juce::RangedAudioParameter& param;
    juce::ParameterAttachment attachment;
    std::vector<float> widths;
    int selected = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SegmentedControl)
};
} // namespace tarvo::ui
