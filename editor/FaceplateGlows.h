#pragma once

#include <JuceHeader.h>

#include "ui/Gradients.h"

#include <vector>

// Drawing helpers of the faceplate's artwork: the soft radial glows (corner light, smudges, sheen,
// vignette) and small shapes on the big layer images, in panel pixels.
namespace tarvo::editor::faceplate
{
// A radial gradient from (cx, cy) to (cx + radius, cy) through the stops, filling that circle.
void circleGlow (juce::Graphics& g, float cx, float cy, float radius, const std::vector<ui::GradientStop>& stops);

// A radial gradient from (cx, cy) to (cx + ry, cy) through the stops, stretched horizontally about
// cx by rx / ry, filling the plate (0, 0, 900, 292).
void ellipseGlow (juce::Graphics& g, float cx, float cy, float rx, float ry, const std::vector<ui::GradientStop>& stops);

// JUCE's software renderer sizes the scan-line table of every line or shape to the whole clip, so
// on a big layer image a small one costs as much as the image is high: the hundreds of strokes,
// specks and ticks are painted inside a clip of their own bounds.
template <typename Paint>
void insideBounds (juce::Graphics& g, juce::Rectangle<float> bounds, Paint&& paint)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (bounds.getSmallestIntegerContainer().expanded (2));
    paint();
}
} // namespace tarvo::editor::faceplate
