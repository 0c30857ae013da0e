/*
 * Maps a VU reading to a needle angle and draws the dial's lines, arcs, quads and glows about
 * pivot. Angles are in degrees, clockwise from straight up.
 */
#include "ui/VuDial.h"

#include <cmath>

namespace tarvo::ui::vu
{
namespace
{
constexpr float floorVu = -20.0f;
constexpr float ceilingVu = 3.0f;
float radians (float degrees) { return juce::degreesToRadians (degrees); }
} // namespace

// The input is clamped to -20..+3 and the mapping is linear in amplitude, not dB: -20 gives
// leftStop, +3 gives rightStop, and 0 dB (amplitude 1) lands (1 - 0.1) / 1.3125 = 0.686 of the way
// across.
float needleAngle (float vuDb)
{
    const auto v = juce::jlimit (floorVu, ceilingVu, vuDb);
    const auto amplitude = std::pow (10.0f, v / 20.0f);
    const auto lowest = std::pow (10.0f, floorVu / 20.0f);  // 0.1
    const auto highest = std::pow (10.0f, ceilingVu / 20.0f); // 1.4125
    return (amplitude - lowest) * (rightStop - leftStop) / (highest - lowest) + leftStop;
}

juce::Point<float> dialPoint (float angleDegrees, float radius)
{
    const auto a = radians (angleDegrees);
    // 0 degrees points up and 90 points right: angle 90 at radius r gives (pivot.x + r, pivot.y).
    return { pivot.x + std::sin (a) * radius, pivot.y - std::cos (a) * radius };
}

void drawNeedleLine (juce::Graphics& g, float angleDegrees, float length, float thickness, juce::Colour colour)
{
    g.setColour (colour);
    g.drawLine (juce::Line<float> (pivot, dialPoint (angleDegrees, length)), thickness);
}

void drawDialArc (juce::Graphics& g, float fromDeg, float toDeg, float radius, float thickness, juce::Colour colour)
{
    juce::Path arc;
    arc.addCentredArc (pivot.x, pivot.y, radius, radius, 0.0f, radians (fromDeg), radians (toDeg), true);
    g.setColour (colour);
    // Butt caps end the stroke exactly at the two angles.
    g.strokePath (arc, juce::PathStrokeType (thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void fillQuad (juce::Graphics& g, juce::Point<float> p0, juce::Point<float> p1, juce::Point<float> p2,
               juce::Point<float> p3, juce::Colour colour)
{
    juce::Path quad;
    quad.addQuadrilateral (p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
    g.setColour (colour);
    g.fillPath (quad);
}

void radialGlow (juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> centre, float rx, float ry,
                 const std::vector<GradientStop>& stops)
{
    if (stops.empty() || ry <= 0.0f)
        return;
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area.toNearestInt());
    // The circular gradient of radius ry is stretched horizontally by rx / ry about the centre,
    // giving an ellipse rx wide and ry tall, clipped to area.
    g.addTransform (juce::AffineTransform::scale (rx / ry, 1.0f, centre.x, centre.y));

    juce::ColourGradient gradient (stops.front().colour, centre, stops.back().colour,
                                   { centre.x + ry, centre.y }, true);
    // The end colours come from the first and last stops whatever their positions; only stops
    // strictly between 0 and 1 are added.
    for (const auto& stop : stops)
        if (stop.position > 0.0f && stop.position < 1.0f)
            gradient.addColour (stop.position, stop.colour);
    g.setGradientFill (gradient);
    // A 6 ry square, 6 rx wide after scaling, so beyond the radius it shows the last colour up to
    // the clip.
    g.fillRect (juce::Rectangle<float> (6.0f * ry, 6.0f * ry).withCentre (centre));
}

juce::Colour colourWithAlpha (juce::uint32 rgb, float alpha)
{
    // The top byte of rgb is forced opaque before alpha, clamped to 0..1, replaces it.
    return juce::Colour (0xff000000u | rgb).withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}
} // namespace tarvo::ui::vu
