#pragma once

#include <JuceHeader.h>

#include "ui/Gradients.h"

#include <vector>

// The soft radial glows of the faceplate's artwork (corner light, smudges, sheen, vignette), in
// panel pixels.
namespace tarvo::ui::faceplate
{
// A radial gradient from (cx, cy) to (cx + radius, cy) through the stops, filling that circle.
void circleGlow (juce::Graphics& g, float cx, float cy, float radius, const std::vector<GradientStop>& stops);

// A radial gradient from (cx, cy) to (cx + ry, cy) through the stops, stretched horizontally about
// cx by rx / ry, filling the plate (0, 0, 900, 292).
void ellipseGlow (juce::Graphics& g, float cx, float cy, float rx, float ry, const std::vector<GradientStop>& stops);
} // namespace tarvo::ui::faceplate
