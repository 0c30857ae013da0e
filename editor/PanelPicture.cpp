/*
 * Builds the panel artwork picture and caches it. renderPanelPicture paints the surface callback
 * into a software image at the physical pixel scale and lights it with shadePanelImage. It then
 * copies the result to a native image and draws captions and knob scales onto the copy, so text is
 * never lightened. paintCachedPanel keys the shared image cache by era, scale and artwork name and
 * renders only on a miss. The strip and drawer painters and caption lists supply the artwork's
 * content in logical pixels.
 */
#include "editor/PanelPicture.h"

#include "editor/ContentWidth.h"
#include "editor/PanelPainting.h"
#include "ui/DialScale.h"
#include "ui/HardwareDetails.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/Palette.h"
#include "ui/PixelAlignedImage.h"
#include "ui/TextPainters.h"

namespace tarvo::editor
{
namespace
{
constexpr float panelKnobRadius = 13.0f;
constexpr int panelScalePositions = 11; // 31 ticks over 270 degrees, a major tick every third
const juce::Colour faceplateSeam { 0xff050505 }; // the seam under the faceplate
const juce::Colour faceplateEdgeShadow { 0x59000000 };
const juce::Colour lightPool { tarvo::ui::colours::light::pool.withAlpha ((juce::uint8) 0x16) };
} // namespace

void drawPanelKnobScale (juce::Graphics& g, juce::Point<float> centre, const juce::StringArray& labels,
                         const ui::PanelStyle& style)
{
    ui::drawScale (g, centre, panelKnobRadius, labels, panelScalePositions, false, style.text, nullptr);
}

juce::Image renderPanelPicture (const PanelArtwork& artwork, int era, float scale, int width, int height)
{
    const auto& style = ui::panelStyle (era);
    // Physical size, rounded and at least 1 so any size still yields an image; width 900 at scale
    // 1.5 gives 1350.
    const int pw = juce::jmax (1, juce::roundToInt ((float) width * scale));
    const int ph = juce::jmax (1, juce::roundToInt ((float) height * scale));
    // The shading pass reads and writes pixels: a software image keeps that cheap.
    auto surface = ui::paintedImage (pw, ph, [&artwork, &style, scale] (juce::Graphics& g)
    {
        // Lets paintSurface draw in logical coordinates whatever the pixel scale.
        g.addTransform (juce::AffineTransform::scale (scale));
        if (artwork.paintSurface)
            artwork.paintSurface (g, style);
    }, juce::SoftwareImageType());
    // -1 shades every row, before any text is drawn.
    shadePanelImage (surface, -1);

    auto picture = ui::nativeCopyOf (surface);
    if (! picture.isValid())
        return picture; // no pixels: the panel draws nothing
    juce::Graphics g (picture);
    g.addTransform (juce::AffineTransform::scale (scale));
    for (const auto& c : artwork.captions)
        ui::drawLabel (g, c.text, c.x, c.y, style);
    for (const auto& s : artwork.scales)
        drawPanelKnobScale (g, { s.x, s.y }, s.labels, style);
    return picture;
}

void paintCachedPanel (juce::Graphics& g, const PanelArtwork& artwork, int era, int width, int height)
{
    // Each pixel scale gets its own cache entry, since the key includes it.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto key = ui::cacheKey (era, scale, artwork.name);
    auto& cache = ui::imageCache();
    auto found = cache.find (key);
    if (found == cache.end())
    {
        const auto picture = renderPanelPicture (artwork, era, scale, width, height);
        if (! picture.isValid())
            return; // not kept: the next paint tries again
        ui::storeImage (key, picture);
        // Looked up again after storing, so found points at the cached entry.
        found = cache.find (key);
    }
    ui::drawPixelAligned (g, found->second, { 0.0f, 0.0f, (float) width, (float) height });
}

void paintStripSurface (juce::Graphics& g, const ui::PanelStyle& style)
{
    g.setColour (faceplateSeam);
    g.fillRect (0.0f, 0.0f, tarvo::editor::contentWidthF, 3.0f);
    // The 3 px seam occupies the top; the ribbed panel takes the 70 px below it.
    paintRibbedPanel (g, { 0.0f, 3.0f, tarvo::editor::contentWidthF, 70.0f }, style, 0.027f, 0.04f);

    // A soft warm light pool, 540 x 98 px in radius, hanging from above the left half.
    {
        juce::Graphics::ScopedSaveState state (g);
        // Clipped to the ribbed area so the pool never tints the seam.
        g.reduceClipRegion (0, 3, tarvo::editor::contentWidth, 70);
        // Squashes y by 98/540 about y -25, turning the 540-radius circle centred at (333, -25)
        // into an ellipse 540 wide and 98 tall in radius. Its centre sits above the panel's top.
        g.addTransform (juce::AffineTransform::scale (1.0f, 98.0f / 540.0f, 0.0f, -25.0f));
        juce::ColourGradient pool (lightPool, 333.0f, -25.0f, lightPool.withAlpha ((juce::uint8) 0),
                                   333.0f + 540.0f, -25.0f, true);
        // With the outer stop moved to 0.7, the light is gone about 378 px sideways and about 69
        // px downward from the centre.
        pool.addColour (0.7, lightPool.withAlpha ((juce::uint8) 0));
        g.setGradientFill (pool);
        g.fillEllipse (-207.0f, -565.0f, 1080.0f, 1080.0f);
    }

    // The shadow fades from faceplateEdgeShadow at y 3 to transparent at y 15.
    g.setGradientFill (juce::ColourGradient (faceplateEdgeShadow, 0.0f, 3.0f, juce::Colours::transparentBlack,
                                             0.0f, 15.0f, false));
    g.fillRect (0.0f, 3.0f, tarvo::editor::contentWidthF, 12.0f); // shadow of the faceplate edge
    ui::paintScrew (g, 10.0f, 32.5f);
    ui::paintScrew (g, 879.0f, 32.5f);
}

void paintDrawerSurface (juce::Graphics& g, const ui::PanelStyle& style)
{
    paintRibbedPanel (g, { 0.0f, 0.0f, tarvo::editor::contentWidthF, 194.0f }, style, 0.024f, 0.035f);
    g.setGradientFill (juce::ColourGradient (tarvo::ui::colours::shadow::soft, 0.0f, 0.0f, juce::Colours::transparentBlack,
                                             0.0f, 11.0f, false));
    g.fillRect (0.0f, 0.0f, tarvo::editor::contentWidthF, 11.0f); // shadow under the strip
    ui::paintScrew (g, 10.0f, 14.0f);
    ui::paintScrew (g, 879.0f, 14.0f);
    // The two rules at 64 and 128 split the drawer into three 64 px rows. Each vertical divider is
    // 40 px tall within one row, and the caption rows sit at y 25.5, 89.5 and 153.5, 64 apart.
    engravedHLine (g, 16.0f, 64.0f, 868.0f);
    engravedHLine (g, 16.0f, 128.0f, 868.0f);
    engravedVLine (g, 517.0f, 12.0f, 40.0f);
    engravedVLine (g, 286.4f, 76.0f, 40.0f);
    engravedVLine (g, 420.6f, 140.0f, 40.0f);
}

std::vector<PanelCaption> stripCaptions()
{
    // Positions are in logical panel pixels; every strip caption shares the baseline row at y
    // 31.5.
    return { { "AUTO GAIN", 28.0f, 31.5f }, { "COLOR", 113.3f, 31.5f }, { "LEARN", 180.5f, 31.5f },
             { "DUAL UNIT", 405.3f, 31.5f }, { "MIX", 631.2f, 31.5f } };
}

std::vector<PanelCaption> drawerCaptions()
{
    return { { "HPF", 94.0f, 25.5f },       { "SLOPE", 168.8f, 25.5f },    { "TILT", 304.3f, 25.5f },
             { "EXT", 381.1f, 25.5f },      { "LISTEN", 442.0f, 25.5f },   { "DELTA", 530.0f, 25.5f },
             { "DRY", 614.6f, 25.5f },      { "FET DRIVE", 32.0f, 89.5f }, { "XFMR", 135.2f, 89.5f },
             { "NOISE", 216.4f, 89.5f },    { "HEADROOM", 299.4f, 89.5f }, { "NUKE", 404.4f, 89.5f },
             { "PUNCH", 485.9f, 89.5f },    { "CATCH", 570.9f, 89.5f },    { "OS", 32.0f, 153.5f },
             { "RENDER", 151.2f, 153.5f },  { "TRACKING", 332.9f, 153.5f }, { "ERA 2", 433.6f, 153.5f },
             { "BLEND", 595.7f, 153.5f } };
}
} // namespace tarvo::editor
