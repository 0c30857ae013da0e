// The faceplate's engraved legends, product texts and logo: painted into an image of their own at
// the pixel scale and worn through the dimple map before the plate takes them.
#include "editor/Faceplate.h"

#include "ui/BrandMarks.h"
#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/ProceduralMaps.h"
#include "ui/TextPainters.h"

#include <cmath>

namespace tarvo::editor
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;

namespace
{
constexpr float ghostAlpha = 0.28f; // a worn engraving's ghost copy, of the legend alpha
const juce::Colour blueBandLegend { 0xfff4f1e8 }; // the light ink of the first revision's blue band

juce::Font legendFont (int size)
{
    switch (size)
    {
        case 0: return font (Face::barlowCondensedSemiBold, 12.5f, 0.09f);
        case 1: return font (Face::barlowCondensedSemiBold, 11.0f, 0.09f);
        default: return font (Face::barlowCondensedSemiBold, 10.0f, 0.09f);
    }
}

// An engraved legend with its wear: 0 none, 1 a ghost copy beside it, 2 a slightly turned ghost,
// 3 a smeared ghost of four faint copies. Then the engraving itself.
void drawLegend (juce::Graphics& g, const juce::String& text, float x, float y, float height, int anchor,
                 const juce::Font& f, const EraSkin& skin, int wear)
{
    const auto ghost = skin.legend.withMultipliedAlpha (ghostAlpha);
    if (wear == 1)
        drawText (g, text, x + 0.6f, y + 0.35f, height, anchor, f, ghost);
    else if (wear == 2)
    {
        juce::Graphics::ScopedSaveState saved (g);
        g.addTransform (juce::AffineTransform::rotation (-0.0061086523f, x, y + 0.5f * height));
        drawText (g, text, x - 0.45f, y + 0.5f, height, anchor, f, ghost);
    }
    else if (wear == 3)
    {
        const auto faint = skin.legend.withMultipliedAlpha (0.14f);
        for (const auto& d : { juce::Point<float> (0.35f, 0.0f), { -0.35f, 0.0f }, { 0.0f, 0.35f }, { 0.0f, -0.35f } })
            drawText (g, text, x + d.x, y + d.y, height, anchor, f, faint);
    }
    drawEngravedText (g, text, x, y, height, anchor, f, skin);
}

// Printed (not engraved) plate text, left-anchored, at the given strength.
void drawPlateText (juce::Graphics& g, const juce::String& text, float x, float y, float height, const juce::Font& f,
                    const EraSkin& skin, float alpha)
{
    if (skin.darkPlate)
        drawText (g, text, x, y - 1.0f, height, anchorLeft, f, juce::Colours::black.withAlpha (alpha));
    else
        drawText (g, text, x, y + 1.0f, height, anchorLeft, f, juce::Colours::white.withAlpha (0.56f * alpha));
    drawText (g, text, x, y, height, anchorLeft, f, skin.legend.withMultipliedAlpha (alpha));
}

void drawLogo (juce::Graphics& g, const EraSkin& skin)
{
    const auto logo = brand::placePath (brand::logoMark(), brand::logoDesignHeight, 722.0f, 252.0f, 26.0f);
    const auto shadowOffset = skin.darkPlate ? -1.0f : 1.0f;
    g.setColour (skin.darkPlate ? juce::Colours::black.withAlpha (0.9f) : juce::Colours::white.withAlpha (0.504f));
    g.fillPath (logo, juce::AffineTransform::translation (0.0f, shadowOffset));
    g.setColour (skin.legend.withMultipliedAlpha (0.9f));
    g.fillPath (logo);
}

// Every pixel (colour and alpha) times the dimple map, which tiles every 96 panel pixels.
void wearThroughDimples (juce::Image& image, float scale)
{
    const auto& dimples = dimpleMap();
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
    {
        const auto row = ((int) ((float) y / scale) % dimples.height) * dimples.width;
        for (int x = 0; x < pixels.width; ++x)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            if (pixel->getAlpha() == 0)
                continue;
            pixel->multiplyAlpha (dimples.values[(size_t) (row + (int) ((float) x / scale) % dimples.width)]);
        }
    }
}
} // namespace

juce::String Faceplate::plateTitle() const
{
    const auto title = juce::String::fromUTF8 (eraSkin (era).title);
    if (unit != 2)
        return title;
    return juce::String::fromUTF8 ("UNIT 2 \xc2\xb7 ") + title
         + juce::String::fromUTF8 (dualUnitMode == 1 ? " \xc2\xb7 SERIES" : " \xc2\xb7 PARALLEL");
}

juce::Image Faceplate::renderLegendLayer (float scale) const
{
    auto image = blankImage (juce::roundToInt ((float) getWidth() * scale), juce::roundToInt ((float) getHeight() * scale));
    if (! image.isValid())
        return image; // no pixels to paint: the legends draw nothing
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));

        const auto& skin = eraSkin (era);
        const auto l0 = legendFont (0), l1 = legendFont (1), l2 = legendFont (2);
        const auto revA = era == 0;

        // The first revision's RATIO and METER stand on its blue band, in light ink.
        auto bandSkin = skin;
        if (revA)
        {
            bandSkin.legend = blueBandLegend;
            bandSkin.darkPlate = true;
        }

        drawLegend (g, "OUTPUT", 278.0f, 210.0f, 16.0f, anchorCentre, l0, skin, 0);
        drawLegend (g, "INPUT", 122.0f, 210.0f, 16.0f, anchorCentre, l0, skin, 0);
        drawLegend (g, "ATTACK", 388.0f, 34.0f, 13.0f, anchorCentre, l1, skin, 0);
        drawLegend (g, "RELEASE", 388.0f, 232.0f, 13.0f, anchorCentre, l1, skin, 0);
        drawLegend (g, "RATIO", revA ? 483.0f : 476.0f, 44.0f, 16.0f, anchorCentre, l0, bandSkin, 0);
        for (int i = 0; i < 4; ++i)
            drawLegend (g, juce::String (skin.ratioKeys[3 - i]), 452.0f, 70.0f + 37.0f * (float) i, 13.0f, anchorRight, l1, skin, 0);
        drawLegend (g, "METER", revA ? 733.0f : 740.0f, 44.0f, 16.0f, anchorCentre, l0, bandSkin, 1);
        const char* const meterModes[] = { "GR", "+8", "+4", "OFF" };
        for (int i = 0; i < 4; ++i)
            drawLegend (g, meterModes[i], 764.0f, 70.0f + 37.0f * (float) i, 13.0f, anchorLeft, l1, skin, 0);
        drawLegend (g, "ON", 825.0f, 61.0f, 12.0f, anchorCentre, l2, skin, 0);
        drawLegend (g, "ALL", 452.0f, 229.0f, 12.0f, anchorRight, l2, skin, 0);
        drawLegend (g, "OFF", 825.0f, 130.0f, 12.0f, anchorCentre, l2, skin, 0);
        const char* const eraNames[] = { "A", "D (LN)", "F", "AE" };
        for (int i = 0; i < 4; ++i)
        {
            const auto a = juce::degreesToRadians (40.0f * (float) i - 60.0f);
            drawLegend (g, eraNames[i], 819.0f + 40.0f * std::sin (a), 192.0f - 40.0f * std::cos (a) - 8.0f, 12.0f,
                        anchorCentre, l2, skin, 0);
        }
        drawLegend (g, "ERA", 819.0f, 226.0f, 16.0f, anchorCentre, l0, skin, 0);

        auto titleSkin = skin;
        titleSkin.legend = skin.legend.withMultipliedAlpha (0.9f);
        drawLegend (g, plateTitle(), 452.0f, 264.0f, 12.0f, anchorCentre, font (Face::barlowCondensedBold, 10.0f, 0.2f), titleSkin, 1);

        drawPlateText (g, juce::String::fromUTF8 ("TARVO \xc2\xb7 MODEL 20"), 91.4f, 250.0f, 12.0f, font (Face::barlowBold, 9.5f, 0.24f), skin, 1.0f);
        drawPlateText (g, "FET LIMITING AMPLIFIER", 91.4f, 265.0f, 11.0f, font (Face::barlowSemiBold, 9.0f, 0.26f), skin, 0.85f);
        drawLogo (g, skin);
    }
    wearThroughDimples (image, scale);
    return image;
}
} // namespace tarvo::editor
