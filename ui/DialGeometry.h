#pragma once

#include <JuceHeader.h>

// The 270-degree dial of knobs and scales. Angles are radians, 0 straight up, clockwise positive.
namespace tarvo::ui
{
// Position 0..1 (clamped) to -135..+135 degrees: 0 lower left, 0.5 straight up, 1 lower right.
float dialAngle (float position);

// The point at radius and angle around centre.
juce::Point<float> pointOnDial (juce::Point<float> centre, float radius, float angle);
} // namespace tarvo::ui
