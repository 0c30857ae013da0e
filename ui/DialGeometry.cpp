/*
 * Maps a clamped 0..1 position linearly onto -135..+135 degrees, and turns a radius and angle into
 * screen coordinates, y down.
 */
#include "ui/DialGeometry.h"

#include <cmath>

namespace tarvo::ui
{
float dialAngle (float position)
{
    constexpr float radiansPerDegree = 0.017453292f;
    return (juce::jlimit (0.0f, 1.0f, position) * 270.0f - 135.0f) * radiansPerDegree;
}

juce::Point<float> pointOnDial (juce::Point<float> centre, float radius, float angle)
{
    return { centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle) };
}
} // namespace tarvo::ui
