/*
 * Draws soft radial glows. Both functions build their gradient with radialGradient and return
 * without drawing when the stops are empty or a radius is not positive. circleGlow fills only its
 * circle, inside a clip of its bounds. ellipseGlow stretches the gradient and fills the whole
 * plate.
 */
#include "editor/FaceplateGlows.h"

#include "editor/ContentWidth.h"

namespace tarvo::editor::faceplate
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;

namespace
{
const juce::Rectangle<float> plateArea { 0.0f, 0.0f, tarvo::editor::contentWidthF, 292.0f };

juce::ColourGradient radialGradient (float cx, float cy, float radius, const std::vector<GradientStop>& stops)
{
    juce::ColourGradient gradient (stops.front().colour, cx, cy, stops.back().colour, cx + radius, cy, true);
    // Drops the constructor's two end colours, so only the stops set the gradient; front() and
    // back() need a non-empty list.
    gradient.clearColours();
    for (const auto& stop : stops)
        gradient.addColour (stop.position, stop.colour);
    return gradient;
}
} // namespace

void circleGlow (juce::Graphics& g, float cx, float cy, float radius, const std::vector<GradientStop>& stops)
{
    if (stops.empty() || radius <= 0.0f)
        return;
    const juce::Rectangle<float> circle (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    insideBounds (g, circle, [&]
    {
        g.setGradientFill (radialGradient (cx, cy, radius, stops));
        g.fillEllipse (circle);
    });
}

void ellipseGlow (juce::Graphics& g, float cx, float cy, float rx, float ry, const std::vector<GradientStop>& stops)
{
    if (stops.empty() || rx <= 0.0f || ry <= 0.0f)
        return;
    juce::FillType fill (radialGradient (cx, cy, ry, stops));
    // With rx 60 and ry 30, x is scaled by 2 about cx, so the glow reaches 60 px sideways and 30
    // px vertically.
    fill.transform = juce::AffineTransform::scale (rx / ry, 1.0f, cx, cy);
    juce::Graphics::ScopedSaveState saved (g);
    // The fill covers the whole plate, so the clip keeps it there.
    g.reduceClipRegion (plateArea.toNearestInt());
    g.setFillType (fill);
    g.fillRect (plateArea);
}
} // namespace tarvo::editor::faceplate
