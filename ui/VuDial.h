#pragma once

#include <JuceHeader.h>

#include "ui/Gradients.h"

#include <vector>

// Geometry and drawing helpers of the VU meter's dial. Dial coordinates have their origin at the
// top-left of the meter's 178 x 141 window; the needle pivots at (89, 168), below the window.
// Angles are degrees clockwise from straight up; the needle's travel is -44 .. +44.
namespace tarvo::ui::vu
{
constexpr float leftStop = -44.0f;
constexpr float rightStop = 44.0f;
const juce::Point<float> pivot { 89.0f, 168.0f };
const juce::Rectangle<float> window { 0.0f, 0.0f, 178.0f, 141.0f };

// The needle's angle for a reading in VU dB: -20..+3 (clamped) mapped linearly in amplitude onto
// the travel, so -20 VU is -44, 0 VU about +16.3 and +3 VU +44 degrees.
float needleAngle (float vuDb);

// The point at radius from the pivot in the direction of angle.
juce::Point<float> dialPoint (float angleDegrees, float radius);

// A line from the pivot towards angle, length long.
void drawNeedleLine (juce::Graphics& g, float angleDegrees, float length, float thickness, juce::Colour colour);

// An arc about the pivot from fromDeg to toDeg, mitered joints, butt ends.
void drawDialArc (juce::Graphics& g, float fromDeg, float toDeg, float radius, float thickness, juce::Colour colour);

void fillQuad (juce::Graphics& g, juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2,
               juce::Point<float> p3, juce::Colour colour);

// An elliptical radial gradient (radii rx, ry about centre, stops along ry) filling area.
void radialGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> centre, float rx, float ry,
                 const std::vector<GradientStop>& stops);

// Opaque 0xRRGGBB at alpha (clamped to 0..1).
juce::Colour colourWithAlpha (juce::uint32 rgb, float alpha);
} // namespace tarvo::ui::vu
