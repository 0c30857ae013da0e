#pragma once

#include <JuceHeader.h>

namespace tarvo::ui
{
// The pointer bar of a knob with face radius around centre, turned to dialAngle (position).
void paintKnobPointer (juce::Graphics& g, juce::Point<float> centre, float radius, float position);
} // namespace tarvo::ui
