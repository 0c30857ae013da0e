#include "editor/RackParts.h"

#include "ui/ImageCache.h"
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
    {
        juce::Graphics g (tile);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setTiledImageFill (grain, 0, 0, 1.0f);
        g.fillRect (grain.getBounds());
    }
    tarvo::ui::storeImage (key, tile);
    return tile;
}
} // namespace

Grain::Grain() { setInterceptsMouseClicks (false, false); }

void Grain::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto tile = scale > 1.0f ? grainTile (scale) : juce::Image(); // 1 tiles without resampling already
    if (! tile.isValid())
    {
        g.setTiledImageFill (tarvo::ui::grainImage(), 0, 0, 1.0f);
        g.fillRect (getLocalBounds());
        return;
    }

    // In device pixels: the tile's fill is then a translation, which the renderer blits.
    const juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (1.0f / scale));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.setTiledImageFill (tile, 0, 0, 1.0f);
    g.fillRect (getLocalBounds().toFloat() * scale);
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
