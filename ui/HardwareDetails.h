#pragma once

#include <JuceHeader.h>

// Small hardware details of the panels: the product mark, screw heads and recessed slots.
namespace tarvo::ui
{
// The product mark: two triangles in r meeting at a waist 8 % of the width wide at mid-height.
juce::Path hourglassPath (juce::Rectangle<float> r);

// A round 11 x 11 screw head with its top-left corner at (x, y): shadow, dark seat, metal dome.
void paintScrew (juce::Graphics& g, float x, float y);

// A recessed dark slot cut into the panel, its shadow cast away from the panel light.
void paintSlot (juce::Graphics& g, juce::Rectangle<float> r);

// The faceplate's tall slot (x, 64, 30, 152).
void paintSlotAt (juce::Graphics& g, float x);
} // namespace tarvo::ui
