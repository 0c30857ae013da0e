#include "ui/Shadows.h"

#include "ui/DeviceSprite.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace tarvo::ui
{
namespace
{
constexpr float hardShadowRadius = 0.5f;

// The blur radius as DropShadow takes it: nearest integer, halves to even.
int blurRadius (float radius) { return (int) std::nearbyint (radius); }

// A name for a shape and the numbers that shape its shadow: FNV-1a over the bit patterns of the
// path's elements (cheaper on every paint than writing the coordinates out as text).
juce::String shapeName (const juce::Path& shape, std::initializer_list<float> extra)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash] (float value)
    {
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i)
            hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    };
    for (juce::Path::Iterator it (shape); it.next();)
        for (const auto value : { (float) it.elementType, it.x1, it.y1, it.x2, it.y2, it.x3, it.y3 })
            add (value);
    for (const auto value : extra)
        add (value);
    add (shape.isUsingNonZeroWinding() ? 1.0f : 0.0f);
    return juce::String::toHexString ((juce::int64) hash);
}

// At a whole-number device scale above 1 (200 %) JUCE resamples the blurred mask by whole pixels
// per logical pixel; the mask resampled once and kept at the device pixels (ui/DeviceSprite) is then
// the same pixel for pixel. At other scales the clip's edge and the mask's edge meet in another
// order of rounding, so they keep the logical mask below.
bool wholeDeviceScale (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    return scale > 1.5f && juce::approximatelyEqual (scale, std::round (scale));
}

// True where the clip leaves the blurred area whole: JUCE blurs only the part near the clip, so a
// cut area blurs (and resamples) its edge otherwise.
bool clipLeavesWhole (juce::Graphics& g, juce::Rectangle<float> shapeBounds, int blur)
{
    return g.getClipBounds().contains (shapeBounds.getSmallestIntegerContainer().expanded (blur + 2));
}

void shadeFromDeviceCache (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int blur)
{
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (blur + 2).toFloat();
    drawMaskSprite (g, "shadow:" + shapeName (shape, { (float) blur }), area, colour,
                    [&shape, blur] (juce::Graphics& s, juce::Colour c) { juce::DropShadow (c, blur, {}).drawForPath (s, shape); });
}

// The same for a shadow inside a clip whose bounds are clipBounds: the mask carries the shadow
// within those bounds, as JUCE blurs it there, and the clip's own edge is applied when it is filled.
void shadeInsideFromDeviceCache (juce::Graphics& g, juce::Rectangle<int> clipBounds, const juce::Path& ring, juce::Colour colour,
                                 int blur)
{
    const auto name = shapeName (ring, { (float) blur, (float) clipBounds.getX(), (float) clipBounds.getY(),
                                         (float) clipBounds.getWidth(), (float) clipBounds.getHeight() });
    drawMaskSprite (g, "inner:" + name, clipBounds.toFloat(), colour, [clipBounds, &ring, blur] (juce::Graphics& s, juce::Colour c)
    {
        s.reduceClipRegion (clipBounds);
        juce::DropShadow (c, blur, {}).drawForPath (s, ring);
    });
}

// The blurred shape as DropShadow::drawForPath renders it, kept in the image cache. The mask
// depends only on the blur, the shape relative to the mask's whole-pixel area and that area (the
// clip cuts it as it does in JUCE), so the key holds those and the colour is applied when drawn.
void shadeFromCache (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int blur)
{
    if (wholeDeviceScale (g) && clipLeavesWhole (g, shape.getBounds(), blur))
    {
        shadeFromDeviceCache (g, shape, colour, blur);
        return;
    }
    const auto area = shape.getBounds().getSmallestIntegerContainer().expanded (blur + 1)
                          .getIntersection (g.getClipBounds().expanded (blur + 1));
    if (area.getWidth() <= 2 || area.getHeight() <= 2)
        return;

    juce::String key ("shadow:");
    juce::Path local (shape);
    local.applyTransform (juce::AffineTransform::translation ((float) -area.getX(), (float) -area.getY()));
    key << blur << ',' << area.getWidth() << ',' << area.getHeight() << ',' << shapeName (local, {});

    auto& cache = imageCache();
    auto found = cache.find (key);
    if (found == cache.end())
    {
        // JUCE's own blur drawn in white onto an empty mask of the same area: the mask it draws.
        auto mask = newImage (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true);
        if (! mask.isValid())
            return; // no pixels for the mask: no shadow
        {
            juce::Graphics m (mask);
            m.setOrigin (-area.getPosition());
            juce::DropShadow (juce::Colours::white, blur, {}).drawForPath (m, shape);
        }
        found = cache.emplace (key, mask).first;
    }
    if (! hasPixels (found->second))
        return;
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
    const auto fromDevice = cached && radius > hardShadowRadius && wholeDeviceScale (g)
                            && clipLeavesWhole (g, clip.getBounds(), blurRadius (radius));
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (clip);
    if (fromDevice)
    {
        shadeInsideFromDeviceCache (g, g.getClipBounds(), ring, colour, blurRadius (radius));
        return;
    }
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
