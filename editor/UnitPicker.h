#pragma once

#include <JuceHeader.h>

#include <functional>

// The drawer's SC HPF UNIT picker: two keys, U1 and U2, choosing which unit's side-chain filter
// the filter knob sets (one or both). U2 is usable only while unit2Available (Dual Unit on, UNIT
// LINK off); locked shows both lit and ignores clicks. One unit always stays on.
namespace tarvo::editor
{
class UnitPicker : public juce::Component, public juce::SettableTooltipClient
{
public:
    UnitPicker();

    std::function<void()> onChange;
    bool unit1 = true;
    bool unit2 = false;
    bool unit2Available = false;
    bool locked = false;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
};
} // namespace tarvo::editor
