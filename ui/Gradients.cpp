/*
 * Turns a list of stops into a juce::ColourGradient between two points and fills a path with it.
 * fillLinear derives those points from an angle and a rectangle, and fillRadial derives them from
 * a centre and a radius.
 */
#include "ui/Gradients.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float radiansPerDegree = 0.017453292f;

void fillWithStops (juce::Graphics& g, const juce::Path& path, juce::Point<float> from,
                    juce::Point<float> to, bool radial, const std::vector<GradientStop>& stops)
{
    // With no stops, an empty path or an empty clip, nothing is drawn and the fill state is left
    // unchanged.
    if (stops.empty() || path.isEmpty() || g.getClipBounds().isEmpty())
        return;

    juce::ColourGradient gradient (stops.front().colour, from, stops.front().colour, to, radial);
    // The constructor's two end colours are discarded, so only the given stops remain, at their
    // own positions.
    gradient.clearColours();
    for (const auto& stop : stops)
        gradient.addColour (stop.position, stop.colour);

    g.setGradientFill (gradient);
    g.fillPath (path);
}
} // namespace

void fillLinear (juce::Graphics& g, const juce::Path& path, juce::Rectangle<float> r,
                 float angleDegrees, const std::vector<GradientStop>& stops)
{
    const auto a = angleDegrees * radiansPerDegree;
    const auto direction = juce::Point<float> (std::sin (a), -std::cos (a));
    // half is half of r's extent along the direction, so the ends reach its far corners. At 45
    // degrees across a 100 x 40 rectangle, half is (28.3 + 70.7) / 2 ≈ 49.5.
    const auto half = (std::abs (r.getHeight() * std::cos (a)) + std::abs (r.getWidth() * std::sin (a))) * 0.5f;
    const auto centre = r.getCentre();
    fillWithStops (g, path, centre - direction * half, centre + direction * half, false, stops);
}

void fillRadial (juce::Graphics& g, const juce::Path& path, juce::Point<float> centre, float radius,
                 const std::vector<GradientStop>& stops)
{
    // The radius is given as a point to the right of the centre; a radial ColourGradient uses the
    // distance between its two points.
    fillWithStops (g, path, centre, centre + juce::Point<float> (radius, 0.0f), true, stops);
}
} // namespace tarvo::ui
