#include "ui/Shadows.h"

#include "ui/ImageCache.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float hardShadowRadius = 0.5f;

// The blur radius as DropShadow takes it: nearest integer, halves to even.
int blurRadius (float radius) { return (int) std::nearbyint (radius); }

// The blurred shape as DropShadow::drawForPath renders it, kept in the image cache. The mask
// depends only on the blur, the shape relative to the mask's whole-pixel area and that area (the
// clip cuts it as it does in JUCE), so the key holds those and the colour is applied when drawn.
void shadeFromCache (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int blur)
{
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (blur + 1)
                          .getIntersection (g.getClipBounds().expanded (blur + 1));
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    juce::String key ("shadow:");
    key << blur << ',' << area.getWidth() << ',' << area.getHeight();
    const auto dx = (float) -area.getX(), dy = (float) -area.getY();
    for (juce::Path::Iterator it (shape); it.next();)
    {
        key << ';' << (int) it.elementType << ',' << (it.x1 + dx) << ',' << (it.y1 + dy);
        if (it.elementType == juce::Path::Iterator::quadraticTo || it.elementType == juce::Path::Iterator::cubicTo)
            key << ',' << (it.x2 + dx) << ',' << (it.y2 + dy);
        if (it.elementType == juce::Path::Iterator::cubicTo)
            key << ',' << (it.x3 + dx) << ',' << (it.y3 + dy);
    }

    auto& cache = imageCache();
    auto found = cache.find (key);
    if (found == cache.end())
    {
        // JUCE's own blur drawn in white onto an empty mask of the same area: the mask it draws.
        juce::Image mask (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        {
            juce::Graphics m (mask);
            m.setOrigin (-area.getPosition());
            juce::DropShadow (juce::Colours::white, blur, {}).drawForPath (m, shape);
        }
        found = cache.emplace (key, mask).first;
    }
    g.setColour (colour);
    g.drawImageAt (found->second, area.getX(), area.getY(), true);
}

void shade (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, float radius, bool cached)
{
    if (radius <= hardShadowRadius)
    {
        g.setColour (colour);
        g.fillPath (shape);
        return;
    }
    if (cached)
    {
        shadeFromCache (g, shape, colour, blurRadius (radius));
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
                  float radius, bool cached = false)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);
    shade (g, ring, colour, radius, cached);
}
} // namespace

void dropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy,
                 float radius, bool cached)
{
    auto moved = path;
    moved.applyTransform (juce::AffineTransform::translation (dx, dy));
    shade (g, moved, colour, radius, cached);
}

void innerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy,
                  float radius, bool cached)
{
    const auto margin = std::abs (dx) + 2.0f * radius + std::abs (dy) + 4.0f;
    auto ring = ringAround (path.getBounds().expanded (margin), path);
    ring.applyTransform (juce::AffineTransform::translation (dx, dy));
    shadeInside (g, path, ring, colour, radius, cached);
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
