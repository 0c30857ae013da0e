#include "ui/KnobPointer.h"

#include "ui/DialGeometry.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"

namespace tarvo::ui
{
namespace
{
// Across the pointer bar, dark edge to light edge.
const juce::Colour barShadowEdge { 0xff030303 };
const juce::Colour barLightEdge { 0xff8d9195 };
const juce::Colour barBody { 0xff141515 };
const juce::Colour barShoulder { 0xff2a2c2e };
} // namespace

void paintKnobPointer (juce::Graphics& g, juce::Point<float> centre, float radius, float position)
{
    // Drawn pointing straight up: from 5 % of the radius inside the rim to a little past half way.
    const auto width = juce::jmax (0.1f * radius, 2.4f);
    const juce::Rectangle<float> bar (centre.x - 0.5f * width, centre.y - radius + 0.05f * radius, width,
                                      0.54f * radius);
    juce::Path shape;
    shape.addRoundedRectangle (bar, 1.0f);

    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (dialAngle (position), centre.x, centre.y));

    g.setColour (colours::shadow::medium);
    g.strokePath (shape, juce::PathStrokeType (0.5f));

    // Across the bar: its light edge is on the right of the unrotated bar and turns with it.
    juce::ColourGradient across (barShadowEdge, bar.getX(), 0.0f, barLightEdge,
                                 bar.getRight(), 0.0f, false);
    across.addColour (0.55, barBody);
    across.addColour (0.75, barShoulder);
    g.setGradientFill (across);
    g.fillPath (shape);

    innerShadow (g, shape, juce::Colours::black, 0.0f, 1.0f, 1.0f);
}
} // namespace tarvo::ui
