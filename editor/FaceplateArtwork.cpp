// How the faceplate paints itself: three cached layers (the plate under the controls, the key
// channels, the over layer of grime, sheen and rack screws above them), and live on every repaint
// only the glows of lit keys and the signal lamp.
#include "editor/Faceplate.h"

#include "editor/ContentWidth.h"
#include "editor/FaceplateGlows.h"
#include "processor/TarvoProcessor.h"
#include "ui/DeviceSprite.h"
#include "ui/EraSkins.h"
#include "ui/HardwareDetails.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/Palette.h"
#include "ui/PixelAlignedImage.h"
#include "ui/ProceduralMaps.h"
#include "ui/Shadows.h"

#include <cmath>

namespace tarvo::editor
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;

namespace
{
using faceplate::circleGlow;
using faceplate::ellipseGlow;
using faceplate::insideBounds;

// The over layer is clipped to this plate size.
constexpr float plateWidth = tarvo::editor::contentWidthF;
constexpr float plateHeight = 292.0f;
constexpr float glowSquash = 0.7368421f; // key glows are 14 / 19 as high as wide

// Grime of the over layer per era: the first revision the most worn, the gold edition nearly clean.
constexpr float overWear[numEras] = { 1.0f, 0.45f, 0.7f, 0.05f };

// Wear of the over layer, on dark plates and on light ones: grime in the corners, smudges along
// the bottom, the rusty halo round screws and slots.
const juce::Colour cornerGrimeOnDark { 0xff785f3c };
const juce::Colour cornerGrimeOnLight { 0xff5f4e32 };
const juce::Colour smudgeOnDark { 0xffa08c6e };
const juce::Colour smudgeOnLight { 0xff5a503c };
const juce::Colour rustHalo { 0xff6e3c14 };
const juce::Colour overheadLight { 0xffffe3b0 }; // the warm light falling on the plate from above

// The rack screws: the seat's floor, the cross head lit from the top left, the cross.
const juce::Colour screwSeatFloor { 0xff3c4043 };
const juce::Colour screwHeadLight { 0xffe8eaeb };
const juce::Colour screwHeadMid { 0xffa7acaf };
const juce::Colour screwHeadShade { 0xff5c6164 };
const juce::Colour screwHeadEdge { 0xff2a2d2f };
const juce::Colour screwCross { 0xff1b1d1e };

// The light a lit key throws on the plate, and the red key's.
const juce::Colour keyLightOnDark { 0xfffff1cf };
const juce::Colour keyLightOnLight { 0xfffff8e4 };
const juce::Colour redKeyLightOnDark { 0xffff6a3a };
const juce::Colour redKeyLightOnLight { 0xffff5a2a };

// The signal lamp: its glow, bezel and ring, the lens lit and dark (centre, middle, rim), the hot
// spot and the mark on the lens.
const juce::Colour lampGlow { 0xffff2a10 };
const juce::Colour lampBezel { 0xff1a1a1a };
const juce::Colour lampBezelRing { 0xffb8b8b4 };
const juce::Colour litLensCentre { 0xfffff0e8 };
const juce::Colour litLensGlow { 0xffe8765a };
const juce::Colour litLensRim { 0xff4a130a };
const juce::Colour darkLensCentre { 0xffa4675e };
const juce::Colour darkLensMiddle { 0xff5a1610 };
const juce::Colour darkLensRim { 0xff240504 };
const juce::Colour lampHotSpot { 0xffffd2b4 };
const juce::Colour lampMarkInk { 0xff3a0a04 };

// Shorthand for translucent black in the screw and shadow work.
juce::Colour black (float alpha) { return juce::Colours::black.withAlpha (alpha); }

// The image is w × scale by h × scale physical pixels, and the transform lets the painter draw in
// panel coordinates. Example: channelsArea 324 × 206 at scale 2 gives 648 × 412, and with origin
// (448, 50) the slot at x 462 lands at (462 - 448) × 2 = 28.
juce::Image renderedImage (float w, float h, float scale, juce::Point<float> origin,
                           const std::function<void (juce::Graphics&)>& paint)
{
    return paintedImage (juce::roundToInt (w * scale), juce::roundToInt (h * scale), [&] (juce::Graphics& g)
    {
        g.addTransform (juce::AffineTransform::translation (-origin.x, -origin.y).scaled (scale));
        paint (g);
    });
}

// A miss returns an invalid image; callers check isValid before using it.
juce::Image cachedOrEmpty (const juce::String& key)
{
    const auto& cache = imageCache();
    const auto found = cache.find (key);
    return found == cache.end() ? juce::Image() : found->second;
}

// A warm glow around a lit key, squashed vertically about its centre.
void keyGlow (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour, float first, float second, bool dark)
{
    // A radial fade out to 38 px: full strength at the centre, the second strength near 0.4, and
    // nothing from 0.7 outwards, so the visible glow ends about 26.6 px from the centre.
    juce::ColourGradient gradient (colour.withAlpha (first), centre.x, centre.y, colour.withAlpha (0.0f),
                                   centre.x + 38.0f, centre.y, true);
    gradient.addColour (dark ? 0.38 : 0.4, colour.withAlpha (second));
    gradient.addColour (0.7, colour.withAlpha (0.0f));
    // The same on every paint while the key is lit: blitted from a sprite.
    juce::String key ("key-glow:");
    // Glows with the same colour, strengths and dark flag share one sprite name.
    key << (int) colour.getARGB() << ',' << first << ',' << second << ',' << (dark ? 1 : 0);
    // The target rectangle keeps the glow's 76 px width but is 76 × 0.737 ≈ 56 px tall, centred on
    // the key.
    const juce::Rectangle<float> squashed (centre.x - 38.0f, centre.y - 38.0f * glowSquash, 76.0f, 76.0f * glowSquash);
    drawSprite (g, key, squashed.expanded (1.0f), [&gradient, centre] (juce::Graphics& s)
    {
        // Maps y to 0.737 × y + 0.263 × cy, which leaves y = cy in place. A point 38 px above the
        // centre moves to 28 px above it, matching the squashed rectangle.
        s.addTransform (juce::AffineTransform (1.0f, 0.0f, 0.0f, 0.0f, glowSquash, (1.0f - glowSquash) * centre.y));
        s.setGradientFill (gradient);
        s.fillRect (centre.x - 38.0f, centre.y - 38.0f, 76.0f, 76.0f);
    });
}

// Smudges and grime along the bottom and in the corners.
void paintGrime (juce::Graphics& g, float w, bool dark)
{
    // Wear scales only the alpha. The four corner glows are centred on the plate's top and bottom
    // edges at x 34 and 866.
    const auto corner = dark ? cornerGrimeOnDark.withAlpha (0.1f * w) : cornerGrimeOnLight.withAlpha (0.16f * w);
    for (const auto& c : { juce::Point<float> (34.0f, 0.0f), { 866.0f, 0.0f }, { 34.0f, plateHeight }, { 866.0f, plateHeight } })
        circleGlow (g, c.x, c.y, 90.0f, { { 0.0f, corner }, { 1.0f, corner.withAlpha (0.0f) } });

    const auto& specks = noiseMaps().specks;
    const auto smudge = dark ? smudgeOnDark.withAlpha (0.05f * w) : smudgeOnLight.withAlpha (0.07f * w);
    // Always 14 smudges, placed by the first 14 entries of the shared speck map; wear changes only
    // their strength.
    for (size_t i = 0; i < 14; ++i)
    {
        const auto& e = specks[i];
        circleGlow (g, 60.0f + 780.0f * (float) e[0], 240.0f + 50.0f * (float) e[1], 10.0f + 24.0f * (float) e[2],
                    { { 0.0f, smudge }, { 1.0f, smudge.withAlpha (0.0f) } });
    }
}

// Rust specks and a rusty halo around each screw and slot.
void paintRust (juce::Graphics& g, float w)
{
    struct Spot
    {
        float x, y, r;
    };
    const auto& specks = noiseMaps().specks;
    // Example: wear 1 gives 30 specks per spot, 0.7 gives 21, 0.45 gives lround(13.5) = 14, and
    // 0.05 gives lround(1.5) = 2.
    const auto count = (int) std::lround (30.0 * (double) w);
    // Speck opacity stops rising once wear reaches 1 / 1.2 ≈ 0.83.
    const auto strength = std::min (1.0f, 1.2f * w);
    size_t start = 0;
    // Eight spots, each with its radius: four at the plate corners and four at x 16 and 884.5.
    for (const auto& spot : { Spot { 52, 18, 6 }, Spot { 848, 18, 6 }, Spot { 52, 274, 6 }, Spot { 848, 274, 6 },
                              Spot { 16, 46, 6.5f }, Spot { 16, 236, 6.5f }, Spot { 884.5f, 46, 6.5f }, Spot { 884.5f, 236, 6.5f } })
    {
        for (int s = 0; s < count; ++s)
        {
            // Each spot reads a run of the speck map 97 entries on from the previous one, wrapping
            // at its end, so the spots do not repeat one pattern.
            const auto& e = specks[(start + (size_t) s) % specks.size()];
            const auto angle = 6.283f * (float) e[0];
            // Specks scatter around each spot at distances scaled by the spot's radius.
            const auto distance = (0.75f + 0.7f * (float) e[1]) * spot.r;
            const auto radius = 0.25f + 0.8f * (float) e[2];
            const auto e3 = (float) e[3];
            g.setColour (juce::Colour::fromFloatRGBA ((120.0f + 50.0f * e3) / 255.0f, (60.0f + 30.0f * e3) / 255.0f,
                                                      (25.0f + 10.0f * e3) / 255.0f, (0.12f + 0.28f * (float) e[2]) * strength));
            const auto cx = spot.x + distance * std::cos (angle), cy = spot.y + distance * std::sin (angle);
            const juce::Rectangle<float> speck (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
            insideBounds (g, speck, [&] { g.fillEllipse (speck); });
        }
        start += 97;

        const auto halo = rustHalo.withAlpha (0.09f * w);
        // The halo is solid out to a third of its 1.8 × r reach, then fades. For r 6 that is solid
        // to 3.6 px and gone at 10.8 px.
        circleGlow (g, spot.x, spot.y, 1.8f * spot.r,
                    { { 0.0f, halo }, { 1.0f / 3.0f, halo }, { 1.0f, halo.withAlpha (0.0f) } });
    }
}

// Cross-head screws holding the panel in the rack, seated in the rack-ear slots.
void paintRackScrews (juce::Graphics& g)
{
    struct Screw
    {
        float x, y, degrees;
    };
    // Each screw has its own cross angle. x and y are the top left of the 13 px head, whose centre
    // is at +6.5.
    for (const auto& s : { Screw { 9, 39, 21 }, Screw { 9, 229, -34 }, Screw { 878, 39, 63 }, Screw { 878, 229, 8 } })
    {
        juce::Path seat;
        // The seat is 17.4 px across, starting 2.2 px before the head, so it is centred on the
        // same point: -2.2 + 8.7 = 6.5.
        seat.addEllipse (s.x - 2.2f, s.y - 2.2f, 17.4f, 17.4f);
        insideBounds (g, seat.getBounds().expanded (8.0f), [&] { dropShadow (g, seat, black (0.73f), 1.0f, 2.0f, 3.0f); });
        g.setColour (black (0.56f));
        g.fillPath (seat);
        g.setColour (screwSeatFloor);
        g.fillEllipse (s.x - 1.5f, s.y - 1.5f, 16.0f, 16.0f);

        // The light centre sits up and left of the head's centre (4.68, 3.9 against 6.5), so the
        // head reads as lit from the top left.
        juce::ColourGradient head (screwHeadLight, s.x + 4.68f, s.y + 3.9f, screwHeadEdge,
                                   s.x + 4.68f + 11.3f, s.y + 3.9f, true);
        head.addColour (0.38, screwHeadMid);
        head.addColour (0.78, screwHeadShade);
        g.setGradientFill (head);
        g.fillEllipse (s.x, s.y, 13.0f, 13.0f);

        const auto cx = s.x + 6.5f, cy = s.y + 6.5f;
        // Two bars, at the angle and 90° on, form the cross.
        for (const auto degrees : { s.degrees, s.degrees + 90.0f })
        {
            juce::Path bar;
            bar.addRectangle (cx - 3.5f, cy - 0.8f, 7.0f, 1.6f);
            bar.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (degrees), cx, cy));
            // Each bar is laid first in faint white 0.6 px lower, then in dark on top, leaving a
            // thin highlight under the groove.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 64));
            g.fillPath (bar, juce::AffineTransform::translation (0.0f, 0.6f));
            g.setColour (screwCross);
            g.fillPath (bar);
        }
    }
}

void fillGradient (juce::Graphics& g, juce::Rectangle<float> r, juce::ColourGradient gradient)
{
    g.setGradientFill (gradient);
    g.fillRect (r);
}

// The worn top edge catching the light, the bottom edge falling into shadow.
void paintOverEdges (juce::Graphics& g)
{
    // Alphas here are 0..255 bytes, not fractions.
    const auto white = [] (int alpha) { return juce::Colours::white.withAlpha ((juce::uint8) alpha); };
    const auto dark = [] (int alpha) { return juce::Colours::black.withAlpha ((juce::uint8) alpha); };

    juce::ColourGradient top (white (48), 0.0f, 0.0f, white (38), plateWidth, 0.0f, false);
    top.addColour (0.37, white (112));
    fillGradient (g, { 0.0f, 0.0f, plateWidth, 1.0f }, top);
    g.setColour (white (84));
    g.fillRect (0.0f, 1.0f, plateWidth, 1.0f);
    fillGradient (g, { 0.0f, 1.0f, plateWidth, 3.0f }, juce::ColourGradient (white (26), 0.0f, 1.0f, white (0), 0.0f, 4.0f, false));
    // Rows 287..291 darken towards the bottom; the last two rows are drawn nearly and fully opaque
    // on top.
    fillGradient (g, { 0.0f, 287.0f, plateWidth, 4.0f }, juce::ColourGradient (dark (0), 0.0f, 287.0f, dark (112), 0.0f, 291.0f, false));
    g.setColour (dark (171));
    g.fillRect (0.0f, 290.0f, plateWidth, 1.0f);
    g.setColour (dark (255));
    g.fillRect (0.0f, 291.0f, plateWidth, 1.0f);
}
} // namespace

juce::String Faceplate::layerName() const
{
    // Unit 2's artwork varies with the Dual Unit mode and unit 1's with the serial. That is why
    // setDualUnitMode and refreshDisplayedSerial reset cachedEra.
    return unit == 2 ? "plate/unit2/" + juce::String (dualUnitMode) : "plate/" + juce::String (displayedSerial);
}

void Faceplate::updateLayers (float scale)
{
    // The images held here are reused while era and scale match. The validity check still forces a
    // render on the first paint.
    if (plateImage.isValid() && cachedEra == era && juce::approximatelyEqual (cachedScale, scale))
        return;
    cachedScale = scale;
    cachedEra = era;

    const auto key = cacheKey (era, scale, layerName());
    // Next the shared image cache is tried under era, scale and layer name, so panels with the
    // same key reuse one render. Only the plate is checked; the other two may come back invalid
    // and are checked again at paint.
    if (auto plate = cachedOrEmpty (key + "/plate"); plate.isValid())
    {
        plateImage = plate;
        channelsImage = cachedOrEmpty (key + "/channels");
        overImage = cachedOrEmpty (key + "/over");
        return;
    }

    const auto w = (float) getWidth(), h = (float) getHeight();
    plateImage = renderedImage (w, h, scale, {}, [this, scale] (juce::Graphics& g) { renderPlateLayer (g, scale); });
    // Only the slot band is rendered. All three slots lie inside channelsArea (x 448..772, y
    // 50..256), so the image stays small.
    channelsImage = renderedImage ((float) channelsArea.getWidth(), (float) channelsArea.getHeight(), scale,
                                   channelsArea.getPosition().toFloat(), [] (juce::Graphics& g)
                                   {
                                       paintSlot (g, { 462.0f, 64.0f, 30.0f, 152.0f }); // ratio keys
                                       paintSlot (g, { 724.0f, 64.0f, 30.0f, 152.0f }); // meter keys
                                       paintSlot (g, { 462.0f, 224.0f, 30.0f, 22.0f }); // ALL key
                                   });
    overImage = renderedImage (w, h, scale, {}, [this] (juce::Graphics& g) { renderOverLayer (g); });

    // All three layers are stored under the same key prefix that the lookup above reads.
    storeImage (key + "/plate", plateImage);
    storeImage (key + "/channels", channelsImage);
    storeImage (key + "/over", overImage);
}

void Faceplate::paint (juce::Graphics& g)
{
    // Layers are rendered at the device's physical pixel scale, so moving to a display with
    // another scale renders them again.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    updateLayers (scale);
    updateLampShadows (scale);

    // Drawing order matters: the plate goes first, then glows under the channel slots, then the
    // lamp. Children paint after this, and paintOverChildren lays grime and screws over them.
    g.setOpacity (1.0f); // images are drawn at the alpha of the current colour
    drawPixelAligned (g, plateImage, getLocalBounds().toFloat());
    // The same condition that lights the lamp: panel switch on and no host bypass.
    if (bypassKey.getToggleState() && ! processor.bypassActive.load())
        paintKeyGlows (g);
    if (channelsImage.isValid())
    {
        g.setOpacity (1.0f);
        drawPixelAligned (g, channelsImage, channelsArea.toFloat());
    }
    paintSignalLamp (g);
}

void Faceplate::paintOverChildren (juce::Graphics& g)
{
    if (overImage.isValid())
    {
        g.setOpacity (1.0f);
        drawPixelAligned (g, overImage, getLocalBounds().toFloat());
    }
}

void Faceplate::paintKeyGlows (juce::Graphics& g) const
{
    const auto dark = eraSkin (era).darkPlate;
    const auto warm = dark ? keyLightOnDark : keyLightOnLight;
    for (size_t k = 0; k < ratioKeys.size(); ++k)
        if (ratioKeys[k] != nullptr && ratioKeys[k]->getToggleState())
            keyGlow (g, { 477.0f, 37.0f * (float) (3 - (int) k) + 84.5f }, warm, dark ? 0.44f : 0.25f, dark ? 0.15f : 0.07f, dark);
    for (size_t i = 0; i < meterKeys.size(); ++i)
        if (meterKeys[i] != nullptr && meterKeys[i]->getToggleState())
            paintKeyGlow (g, { 728.0f, 37.0f * (float) i + 68.0f, 22.0f, 33.0f }, i == 3);
}

void Faceplate::paintKeyGlow (juce::Graphics& g, juce::Rectangle<float> face, bool redKey) const
{
    const auto dark = eraSkin (era).darkPlate;
    // The red key's light is a little weaker than the warm light at both stops.
    if (redKey)
        keyGlow (g, face.getCentre(), dark ? redKeyLightOnDark : redKeyLightOnLight, dark ? 0.4f : 0.2f,
                 dark ? 0.13f : 0.06f, dark);
    else
        keyGlow (g, face.getCentre(), dark ? keyLightOnDark : keyLightOnLight, dark ? 0.44f : 0.25f,
                 dark ? 0.15f : 0.07f, dark);
}

// The lamp's blurred shadows change only with the pixel scale: they are rendered once per scale
// (the glow at full strength) and blitted, the glow at the strength of the moment.
void Faceplate::updateLampShadows (float scale)
{
    if (lampShadowImage.isValid() && juce::approximatelyEqual (lampShadowScale, scale))
        return;
    lampShadowScale = scale;
    const auto area = lampArea().toFloat();
    juce::Path bezel;
    // The bezel spans x 810..840 and y 27..57, centred on (825, 42). The lamp area leaves 22 px on
    // every side of it for the blurred shadow and glow.
    bezel.addEllipse (810.0f, 27.0f, 30.0f, 30.0f);
    lampShadowImage = renderedImage (area.getWidth(), area.getHeight(), scale, area.getPosition(), [&bezel] (juce::Graphics& g)
                                     {
                                         castShadow (g, bezel, { 825.0f, 42.0f });
                                         dropShadow (g, bezel, juce::Colours::black.withAlpha ((juce::uint8) 128), 0.0f, 2.0f, 4.0f);
                                     });
    lampGlowImage = renderedImage (area.getWidth(), area.getHeight(), scale, area.getPosition(), [&bezel] (juce::Graphics& g)
                                   { dropShadow (g, bezel, lampGlow, 0.0f, 0.0f, 18.0f); });
}

void Faceplate::paintSignalLamp (juce::Graphics& g) const
{
    const auto area = lampArea().toFloat();
    g.setOpacity (1.0f);
    drawPixelAligned (g, lampShadowImage, area);

    // The glow's opacity runs from 0.38 when faint to 0.60 at full level.
    const auto level = juce::jlimit (0.0f, 1.0f, lampLevel);
    if (lampOn)
    {
        g.setOpacity (0.38f + 0.22f * level);
        drawPixelAligned (g, lampGlowImage, area);
        g.setOpacity (1.0f);
    }

    g.setColour (lampBezel);
    g.fillEllipse (810.0f, 27.0f, 30.0f, 30.0f);
    g.setColour (lampBezelRing);
    g.fillEllipse (811.0f, 28.0f, 28.0f, 28.0f);

    // The hot spot sits up and left of the lens centre. The radius reaches from it to (837.3,
    // 51.7), near the lens's lower-right rim, so the rim colour lands there.
    const juce::Point<float> hot (822.36f, 38.04f);
    juce::ColourGradient lens (juce::Colours::black, hot, juce::Colours::black,
                               hot.translated (std::hypot (14.96f, 13.64f), 0.0f), true);
    // The constructor's black stops are cleared, so only the stops added below, from 0 to 1, shape
    // the lens.
    lens.clearColours();
    if (lampOn)
    {
        lens.addColour (0.0, litLensCentre);
        lens.addColour (0.18, litLensGlow);
        lens.addColour (0.45, colours::signal);
        lens.addColour (0.85, litLensRim);
        lens.addColour (1.0, litLensRim);
    }
    else
    {
        lens.addColour (0.0, darkLensCentre);
        lens.addColour (0.4, darkLensMiddle);
        lens.addColour (0.85, darkLensRim);
        lens.addColour (1.0, darkLensRim);
    }
    g.setGradientFill (lens);
    g.fillEllipse (814.0f, 31.0f, 22.0f, 22.0f);

    // The hot spot shows only above level 0.01, at an alpha of at most 0.16.
    if (lampOn && level > 0.01f)
    {
        g.setColour (lampHotSpot.withAlpha (0.16f * level));
        g.fillEllipse (817.0f, 34.0f, 16.0f, 16.0f);
    }

    // The mark is drawn on the lens whether lit or dark.
    g.setColour (lampMarkInk.withAlpha ((juce::uint8) 84));
    g.fillPath (hourglassPath ({ 821.0f, 36.0f, 8.0f, 12.0f }));
}

void Faceplate::renderOverLayer (juce::Graphics& g) const
{
    // era is clamped to index the wear table. This layer's dark test is fixed to eras 1 and 3,
    // while the key glows read eraSkin.
    const auto w = overWear[juce::jlimit (0, numEras - 1, era)];
    const auto dark = era == 1 || era == 3;
    juce::Graphics::ScopedSaveState saved (g);
    // Clipping keeps the corner grime and the edge-centred glows from spilling past the plate.
    g.reduceClipRegion (0, 0, (int) plateWidth, (int) plateHeight);

    paintGrime (g, w, dark);
    paintRust (g, w);
    // A warm light centred above the top edge and a wide vignette that darkens only beyond 58 % of
    // its radius.
    ellipseGlow (g, 288.0f, -29.2f, 585.0f, 262.8f,
                 { { 0.0f, overheadLight.withAlpha (0.2f) }, { 0.6f, overheadLight.withAlpha ((juce::uint8) 0) }, { 1.0f, overheadLight.withAlpha ((juce::uint8) 0) } });
    ellipseGlow (g, 450.0f, 131.4f, 1080.0f, 321.2f, { { 0.0f, black (0.0f) }, { 0.58f, black (0.0f) }, { 1.0f, black (0.36f) } });
    // Screws and edges are drawn last so they sit over the grime and light.
    paintRackScrews (g);
    paintOverEdges (g);
}
} // namespace tarvo::editor
