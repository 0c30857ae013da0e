#pragma once

#include <JuceHeader.h>

#include <functional>

// The faceplate's 76 x 76 four-position rotary lever switch for an era parameter (choices 0..3):
// a round black knob with a lever pointing to one of four positions. A click steps to the next
// era (3 wraps to 0); a vertical drag moves through the eras, one per 22 px, upwards raising it.
// Every change is one complete parameter gesture. Message thread only.
namespace tarvo::ui
{
class EraSelector : public juce::Component, public juce::SettableTooltipClient
{
public:
    EraSelector (juce::RangedAudioParameter& param, juce::UndoManager* undoManager);
    ~EraSelector() override;

    // Called on every change of the parameter, whoever made it.
    std::function<void (int era)> onChange;

    int getEra() const { return era; }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void setEra (int target);

    juce::RangedAudioParameter& param;
    juce::ParameterAttachment attachment;
    int era = 1;
    float pressY = 0.0f;
    int pressEra = 0;
    bool dragged = false;          // the press moved more than 4 px vertically
    bool rightButtonPress = false;
    bool pressIgnored = false;     // pressed while disabled: the drag and release do nothing

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EraSelector)
};
} // namespace tarvo::ui
