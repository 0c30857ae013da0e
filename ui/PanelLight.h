#pragma once

#include <JuceHeader.h>

namespace tarvo::ui
{
// The one point light of every panel, in faceplate coordinates (the faceplate is 900 wide): above
// the panel, left of its middle. Every cast shadow on a panel points away from it.
const juce::Point<float> panelLightPosition { 330.0f, -70.0f };

// The offset of a shadow cast by an object at panel point p: away from the light, 2.6 px at a
// distance of 260 and one more pixel per further 260.
juce::Point<float> lightOffset (juce::Point<float> p);
} // namespace tarvo::ui
