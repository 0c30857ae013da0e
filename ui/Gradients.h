#pragma once

#include <JuceHeader.h>

#include <vector>

namespace tarvo::ui
{
// One stop of a multi-stop gradient; stops are passed in ascending position order.
struct GradientStop
{
    float position; // 0..1 along the gradient
    juce::Colour colour;
};

// Fills path with a linear gradient across r. angleDegrees 0 runs from r's bottom edge (first stop)
// to its top edge, 90 from left to right, 180 from top to bottom; the ends always reach r's extent
// along that direction.
void fillLinear (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> r,
                 float angleDegrees, const std::vector<GradientStop>& stops);

// Fills path with a radial gradient from centre (first stop) to radius (last stop).
void fillRadial (juce::Graphics& g, const juce::Path& path, juce::Point<float> centre, float radius,
                 const std::vector<GradientStop>& stops);
} // namespace tarvo::ui
