#include "editor/RackParts.h"

#include "ui/DeviceSprite.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/Palette.h"
#include "ui/ProceduralMaps.h"

#include <cmath>

namespace tarvo::editor
{
namespace
{
// One period of the grain as the window shows it at a device pixel scale: the grain tiled through
// the resampling fill once, into an image of the period's size. Tiled one to one it gives the same
// pixels without resampling on every paint. Null where the period is not a whole number of pixels.
juce::Image grainTile (float scale)
{
    const auto grain = tarvo::ui::grainImage();
    const auto period = (float) grain.getWidth() * scale;
    if (std::abs (period - std::round (period)) > 0.001f || grain.getWidth() != grain.getHeight())
        return {};

    const auto key = tarvo::ui::cacheKey (0, scale, "grain-tile");
    auto& cache = tarvo::ui::imageCache();
    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    auto tile = tarvo::ui::blankImage ((int) std::round (period), (int) std::round (period));
    if (! tile.isValid())
        return {};
    {
        juce::Graphics g (tile);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setTiledImageFill (grain, 0, 0, 1.0f);
        g.fillRect (grain.getBounds());
    }
    tarvo::ui::storeImage (key, tile);
    return tile;
}

// The tile repeated across at least width pixels: blitted row by row, its pixels are copied
// straight, where the renderer's tiled fill finds every pixel's place in the tile by a division.
juce::Image grainStrip (const juce::Image& tile, float scale, int width)
{
    const auto key = tarvo::ui::cacheKey (0, scale, "grain-strip");
    auto& cache = tarvo::ui::imageCache();
    if (const auto found = cache.find (key); found != cache.end() && found->second.getWidth() >= width)
        return found->second;

    const auto period = tile.getWidth();
    auto strip = tarvo::ui::blankImage ((width + period - 1) / period * period, tile.getHeight());
    if (! strip.isValid())
        return {};
    {
        juce::Graphics g (strip);
        for (int x = 0; x < strip.getWidth(); x += period)
            g.drawImageAt (tile, x, 0);
    }
    tarvo::ui::storeImage (key, strip);
    return strip;
}

juce::Path rectanglePath (juce::Rectangle<float> r)
{
    juce::Path p;
    p.addRectangle (r);
    return p;
}
} // namespace

Grain::Grain() { setInterceptsMouseClicks (false, false); }

void Grain::paint (juce::Graphics& g)
{
    if (! tarvo::ui::hasPixels (tarvo::ui::grainImage()))
        return; // no grain to tile
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // 1 tiles without resampling already; other scales from one period resampled once.
    const auto tile = scale > 1.0f ? grainTile (scale) : (juce::approximatelyEqual (scale, 1.0f) ? tarvo::ui::grainImage() : juce::Image());
    if (! tarvo::ui::hasPixels (tile))
    {
        // No whole-pixel period (128 %, or a size dragged by hand): the tiled fill resamples every
        // pixel, so the whole layer is rendered once at this scale and phase and then blitted.
        const auto area = getLocalBounds();
        tarvo::ui::drawSprite (g, "grain", area.toFloat(), [area] (juce::Graphics& s)
        {
            s.setTiledImageFill (tarvo::ui::grainImage(), 0, 0, 1.0f);
            s.fillRect (area);
        });
        return;
    }

    // In device pixels: the tile's fill is then a translation, which the renderer blits.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setTiledImageFill (tile, 0, 0, 1.0f);
    const auto bounds = getLocalBounds().toFloat() * scale;
    const auto device = tarvo::ui::deviceTransform (g);
    if (! device || ! device->isOnlyTranslation())
    {
        g.fillRect (bounds);
        return;
    }

    // The whole device pixels inside the bounds get rows of a wide strip of tiles, each one blit;
    // the first tile sits where the tiled fill puts it. An edge between device pixels (150 %) is
    // covered in part, by the tiled fill as before.
    const juce::Point<float> origin (device->getTranslationX(), device->getTranslationY());
    const auto onDevice = bounds + origin;
    const auto whole = juce::Rectangle<float>::leftTopRightBottom (std::ceil (onDevice.getX()), std::ceil (onDevice.getY()),
                                                                   std::floor (onDevice.getRight()),
                                                                   std::floor (onDevice.getBottom())) - origin;
    if (whole != bounds)
    {
        const juce::Graphics::ScopedSaveState edges (g);
        auto ring = rectanglePath (bounds.expanded (1.0f));
        ring.addRectangle (whole);
        ring.setUsingNonZeroWinding (false);
        g.reduceClipRegion (ring);
        g.fillRect (bounds);
    }
    g.reduceClipRegion (rectanglePath (whole));
    const auto clip = g.getClipBounds();
    if (clip.isEmpty())
        return;
    g.setOpacity (1.0f);
    const auto period = tile.getWidth();
    const auto firstX = (int) std::floor ((float) clip.getX() / (float) period) * period;
    const auto firstY = (int) std::floor ((float) clip.getY() / (float) period) * period;
    const auto strip = grainStrip (tile, scale, clip.getRight() - firstX);
    if (! tarvo::ui::hasPixels (strip))
        return;
    for (int y = firstY; y < clip.getBottom(); y += period)
        for (int x = firstX; x < clip.getRight(); x += strip.getWidth())
            g.drawImageAt (strip, x, y);
}

Rack::~Rack() { painter = nullptr; }

void Rack::paint (juce::Graphics& g)
{
    g.fillAll (tarvo::ui::colours::panel::background);
    if (painter)
        painter (g);
}

RackViewport::~RackViewport() { onVisibleAreaChanged = nullptr; }

void RackViewport::visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea)
{
    if (onVisibleAreaChanged)
        onVisibleAreaChanged (newVisibleArea);
}
} // namespace tarvo::editor
