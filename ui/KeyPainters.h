#pragma once

#include <JuceHeader.h>

// The hardware keys of the editor's switches, painted straight into a Graphics by the widgets.
namespace tarvo::ui
{
// A square lamp key with face r: lit cream and pressed in when on, dark when off.
void paintLampKey (juce::Graphics& g, juce::Rectangle<float> r, bool on);

// One segment of a segmented selector with face r; segments light but never move.
void paintSegmentKey (juce::Graphics& g, juce::Rectangle<float> r, bool selected);

// A push key cap filling r. on draws it pressed and lit (red instead of cream with redLamp);
// deepShade makes the shade over its top darker and longer.
void paintKeyCap (juce::Graphics& g, juce::Rectangle<float> r, bool on, bool redLamp, bool deepShade);
} // namespace tarvo::ui
