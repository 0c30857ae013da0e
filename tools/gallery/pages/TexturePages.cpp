// Pages of the procedural textures and the knob body: the grain, the dimple map, the smudge maps,
// the era tints and knob textures, each texture rendered for the page's own pixel scale.
#include "tools/gallery/GalleryPage.h"

#include "engine/EraTable.h"
#include "ui/EraTint.h"
#include "ui/KnobTexture.h"
#include "ui/ProceduralMaps.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
const juce::Colour darkPlate { 0xff26272a };

// Greys from dark to light, an orange and a blue: what the era tints turn.
const juce::uint32 swatches[] = { 0xff282828, 0xff505050, 0xff787878, 0xff999999, 0xffc8c8c8,
                                  0xfff0f0f0, 0xffc87828, 0xff3c6e9a };

float pixelScaleOf (juce::Graphics& g)
{
    return g.getInternalContext().getPhysicalPixelScaleFactor();
}

// The map as grey cells (value x gain), stretched into the area without smoothing.
void paintMap (juce::Graphics& g, const ui::FloatMap& map, juce::Rectangle<float> area, float gain)
{
    juce::Image cells (juce::Image::ARGB, map.width, map.height, false);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
        {
            const auto v = juce::jlimit (0.0f, 1.0f, gain * map.values[(size_t) (y * map.width + x)]);
            cells.setPixelAt (x, y, juce::Colour::greyLevel (v));
        }
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImage (cells, area, juce::RectanglePlacement::stretchToFit);
}

// A knob body centred at (cx, cy) on the page; its look comes from panel position (px, py).
void paintKnob (juce::Graphics& g, float cx, float cy, float px, float py, float radius, int era, int style)
{
    const auto look = ui::makeKnobLook (px, py, radius, era, style);
    const auto texture = ui::renderKnobTexture (look, pixelScaleOf (g));
    const auto side = 3.8f * radius;
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImage (texture, juce::Rectangle<float> (side, side).withCentre ({ cx, cy }));
}
} // namespace

TARVO_GALLERY_PAGE (texture_grain, "texture-grain", 300, 170)
{
    paintBackground (g, 300, 170);
    const auto grain = ui::grainImage();
    const std::pair<juce::Colour, const char*> grounds[] = { { tarvo::gallery::grounds::lightPlate, "over a light plate" },
                                                             { darkPlate, "over a dark plate" } };
    float x = 10.0f;
    for (const auto& [colour, name] : grounds)
    {
        const juce::Rectangle<float> area (x, 10.0f, 135.0f, 135.0f);
        g.setColour (colour);
        g.fillRect (area);
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (area.toNearestInt());
        g.setTiledImageFill (grain, (int) area.getX(), (int) area.getY(), 1.0f);
        g.fillRect (area);
        caption (g, name, x, 150.0f);
        x += 145.0f;
    }
}

TARVO_GALLERY_PAGE (texture_dimple_map, "texture-dimple-map", 420, 230)
{
    paintBackground (g, 420, 230);
    paintMap (g, ui::dimpleMap(), { 10.0f, 10.0f, 192.0f, 192.0f }, 1.0f);
    caption (g, "dimple map 96 x 96, 2 px per cell", 10.0f, 208.0f);
    // Tiled two by two: the wrapped dimples meet without seams.
    for (int i = 0; i < 4; ++i)
        paintMap (g, ui::dimpleMap(), { 218.0f + 96.0f * (float) (i % 2), 10.0f + 96.0f * (float) (i / 2), 96.0f, 96.0f }, 1.0f);
    caption (g, "tiled 2 x 2", 218.0f, 208.0f);
}

TARVO_GALLERY_PAGE (texture_noise_maps, "texture-noise-maps", 430, 150)
{
    paintBackground (g, 430, 150);
    const float amounts[] = { 0.28f, 0.2f, 0.16f, 0.16f };
    float x = 10.0f;
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& map = ui::noiseMaps().maps[i];
        paintMap (g, map, { x, 10.0f, (float) map.width, (float) map.height }, 1.0f / amounts[i]);
        caption (g, "map " + juce::String ((int) i) + " " + juce::String (map.width) + " x " + juce::String (map.height), x, 126.0f);
        x += (float) map.width + 12.0f;
    }
}

TARVO_GALLERY_PAGE (texture_era_tints, "texture-era-tints", 470, 250)
{
    paintBackground (g, 470, 250);
    for (int era = 0; era < 4; ++era)
    {
        const auto y = 10.0f + 58.0f * (float) era;
        caption (g, kEraNames[era], 10.0f, y + 16.0f);
        for (size_t i = 0; i < std::size (swatches); ++i)
        {
            g.setColour (ui::eraTint (juce::Colour (swatches[i]), era));
            g.fillRect (70.0f + 34.0f * (float) i, y, 30.0f, 44.0f);
        }
        paintKnob (g, 380.0f + 52.0f * (float) (era % 2), y + 22.0f, 450.0f, 220.0f, 20.0f, era, -1);
    }
    caption (g, "greys 40 80 120 153 200 240, amber, blue", 70.0f, 236.0f);
}

// Knobs at several places of a 900-wide panel: the light at (330, -70) sets each one's light angle,
// shadow length, brightness and marks; the rows show the smudge styles -1, 0 and 1.
TARVO_GALLERY_PAGE (texture_knobs, "texture-knobs", 560, 420)
{
    paintBackground (g, 560, 420);
    const float panelX[] = { 60.0f, 330.0f, 600.0f, 840.0f };
    const int styles[] = { -1, 0, 1 };
    for (int row = 0; row < 3; ++row)
    {
        caption (g, "style " + juce::String (styles[row]), 6.0f, 8.0f + 135.0f * (float) row);
        for (int col = 0; col < 4; ++col)
        {
            const auto cx = 70.0f + 135.0f * (float) col;
            const auto cy = 70.0f + 135.0f * (float) row;
            paintKnob (g, cx, cy, panelX[col], 120.0f + 180.0f * (float) row, 30.0f, 1, styles[row]);
            caption (g, "(" + juce::String ((int) panelX[col]) + ", " + juce::String (120 + 180 * row) + ")",
                     cx - 24.0f, cy + 52.0f);
        }
    }
}

TARVO_GALLERY_PAGE (texture_knob_sizes, "texture-knob-sizes", 420, 150)
{
    paintBackground (g, 420, 150);
    float x = 30.0f;
    for (const float radius : { 14.0f, 18.0f, 23.0f, 30.0f })
    {
        paintKnob (g, x + radius, 70.0f, 200.0f, 260.0f, radius, 1, -1);
        caption (g, "r " + juce::String ((int) radius), x + radius - 8.0f, 130.0f);
        x += 2.0f * radius + 50.0f;
    }
}
