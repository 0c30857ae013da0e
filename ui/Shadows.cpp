#include "ui/Shadows.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float hardShadowRadius = 0.5f;

// The blur radius as DropShadow takes it: nearest integer, halves to even.
int blurRadius (float radius) { return (int) std::nearbyint (radius); }

void shade (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius)
{
    if (radius <= hardShadowRadius)
    {
        g.setColour (colour);
        g.fillPath (shape);
        return;
    }
    juce::DropShadow (colour, blurRadius (radius), {}).drawForPath (g, shape);
}

// The outer rectangle (even-odd) around a hole: everything of the rectangle except the hole.
juce::Path ringAround (juce::Rectangle<float> outer, const juce::Path& hole)
{
    juce::Path ring;
    ring.setUsingNonZeroWinding (false);
    ring.addRectangle (outer);
    ring.addPath (hole);
    return ring;
}

void shadeInside (juce::Graphics& g, const juce::Path& clip, const juce::Path& ring, juce::Colour colour,
                  float radius)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);
    shade (g, ring, colour, radius);
}
} // namespace

void dropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy,
                 float radius)
{
    auto moved = path;
    moved.applyTransform (juce::AffineTransform::translation (dx, dy));
    shade (g, moved, colour, radius);
}

void innerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy,
                  float radius)
{
    const auto margin = std::abs (dx) + 2.0f * radius + std::abs (dy) + 4.0f;
    auto ring = ringAround (path.getBounds().expanded (margin), path);
    ring.applyTransform (juce::AffineTransform::translation (dx, dy));
    shadeInside (g, path, ring, colour, radius);
}

void roundedInnerShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour,
                         float dx, float dy, float radius, float spread)
{
    juce::Path clip;
    clip.addRoundedRectangle (r, corner);

    juce::Path hole;
    const juce::Rectangle<float> holeBounds (r.getX() + spread + dx, r.getY() + spread + dy,
                                             juce::jmax (r.getWidth() - 2.0f * spread, 0.0f),
                                             juce::jmax (r.getHeight() - 2.0f * spread, 0.0f));
    hole.addRoundedRectangle (holeBounds, juce::jmax (corner - spread, 0.0f));

    const auto margin = std::abs (dx) + 2.0f * radius + std::abs (dy) + std::abs (spread) + 4.0f;
    shadeInside (g, clip, ringAround (r.expanded (margin), hole), colour, radius);
}
} // namespace tarvo::ui
