// The static plate of a faceplate: the metal face with its era finish, grain, scratches and light,
// the side rails and rack-ear slots, the face screws, the serial plate, wear marks, the knob scales,
// the legends (FaceplateLegends.cpp) and the edges. Painted once per era, pixel scale, unit and
// serial into a cached image; every random number comes from seeded minimal standard generators,
// so the same inputs give the same plate.
#include "editor/Faceplate.h"

#include "editor/ContentWidth.h"
#include "editor/FaceplateGlows.h"
#include "ui/BrandMarks.h"
#include "ui/DialScale.h"
#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/HardwareDetails.h"
#include "ui/ImagePixels.h"
#include "ui/MinimalStandardRandom.h"
#include "ui/Palette.h"
#include "ui/PanelLight.h"
#include "ui/Shadows.h"
#include "ui/TextPainters.h"

#include <cmath>

namespace tarvo::editor
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;

namespace
{
using faceplate::circleGlow;
using faceplate::insideBounds;

constexpr float plateWidth = tarvo::editor::contentWidthF;
constexpr float plateHeight = 292.0f; // the painted face; row 292 is the panel's bottom edge
constexpr float panelHeight = 293.0f;
constexpr float fullTurn = 6.283f;    // the artwork's own 2 pi
constexpr std::int64_t grainSeed = 2020; // grain, then the scratches
constexpr std::int64_t stainSeed = 7;    // stains, their blobs and the screwdriver marks

// The first revision's blue band, top to bottom.
const juce::Colour blueBandTop { 0xff3b7ccd };
const juce::Colour blueBandBottom { 0xff245aa2 };

// Wear and light on dark plates and on light ones: scratches, the light in the corners, the panel
// light's pool on a light plate, stains and screwdriver marks.
const juce::Colour scratchOnDark { 0xffd7d7d2 };
const juce::Colour scratchOnLight { 0xff232323 };
const juce::Colour cornerLightOnDark { 0xffaaaaa5 };
const juce::Colour lightPoolOnLight { 0xfffff8e8 };
const juce::Colour stainOnDark { 0xff969ca0 };
const juce::Colour stainOnLight { 0xff464644 };
const juce::Colour screwdriverMarkOnDark { 0xffc8c8c3 };
const juce::Colour screwdriverMarkOnLight { 0xff1e1e1e };

// The rack-ear slots, top to bottom; the face screws with their hex sockets; the serial plate's rivets.
const std::vector<GradientStop> rackEarSlotStops { { 0.0f, juce::Colour (0xff1a1b1c) }, { 0.6f, juce::Colour (0xff0b0b0c) }, { 1.0f, juce::Colour (0xff171818) } };
const juce::Colour screwHeadLight { 0xff5a5a5c };
const juce::Colour screwHeadShade { 0xff141415 };
const juce::Colour screwSocket { 0xff0b0b0b };
const juce::Colour rivetSeat { 0xff444444 };
const juce::Colour rivetEdge { 0xff8b9296 };

juce::Colour black (float alpha) { return juce::Colours::black.withAlpha (alpha); }
juce::Colour white (float alpha) { return juce::Colours::white.withAlpha (alpha); }

// The serial plate and wear of each era.
struct PlateLook
{
    juce::uint32 rim;
    float lineAlpha, innerHighlight, dropShadow;
    juce::Colour textShadow;
    float textShadowOffset; // px along the text's up-down axis
    const char* modelLine;  // UTF-8
    float wear;             // stains and screwdriver marks
};

const PlateLook& plateLook (int era)
{
    static const PlateLook looks[numEras] = {
        { 0xff0d2447, 0.063f, 0.31f, 0.53f, black (0.4f), -1.0f, "REV A \xc2\xb7 EST. 1967", 1.0f },
        { 0xff3a4247, 0.07f, 0.6f, 0.67f, white (0.56f), 1.0f, "REV D (LN) \xc2\xb7 EST. 1970", 1.0f },
        { 0xff000000, 0.04f, 0.19f, 0.53f, black (1.0f), -1.0f, "REV F \xc2\xb7 EST. 1973", 1.0f },
        { 0xff3d2e12, 0.078f, 0.4f, 0.67f, white (0.31f), 1.0f, "AE \xc2\xb7 EST. 2026", 0.3f },
    };
    return looks[juce::jlimit (0, numEras - 1, era)];
}

float random (std::int64_t& state) { return (float) nextUniform (state); }

void drawStroke (juce::Graphics& g, juce::Line<float> line, float thickness)
{
    const auto bounds = juce::Rectangle<float> (line.getStart(), line.getEnd()).expanded (thickness);
    insideBounds (g, bounds, [&] { g.drawLine (line, thickness); });
}

void fillVertical (juce::Graphics& g, juce::Rectangle<float> r, float y0, float y1,
                   const std::vector<GradientStop>& stops)
{
    juce::ColourGradient gradient (stops.front().colour, 0.0f, y0, stops.back().colour, 0.0f, y1, false);
    gradient.clearColours();
    for (const auto& stop : stops)
        gradient.addColour (stop.position, stop.colour);
    g.setGradientFill (gradient);
    g.fillRect (r);
}

void fillHorizontal (juce::Graphics& g, juce::Rectangle<float> r, float x0, float x1,
                     const std::vector<GradientStop>& stops)
{
    juce::ColourGradient gradient (stops.front().colour, x0, 0.0f, stops.back().colour, x1, 0.0f, false);
    gradient.clearColours();
    for (const auto& stop : stops)
        gradient.addColour (stop.position, stop.colour);
    g.setGradientFill (gradient);
    g.fillRect (r);
}

void fill (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRect (r);
}

// The face.
void paintFace (juce::Graphics& g, const EraSkin& skin)
{
    fillVertical (g, { 0.0f, 0.0f, plateWidth, plateHeight }, 0.0f, plateHeight,
                  { { 0.0f, skin.plateTop }, { 1.0f, skin.plateBottom } });
}

// The first revision's blue band behind the RATIO and METER columns.
void paintColourBand (juce::Graphics& g)
{
    constexpr float x = 458.0f, w = 300.0f, h = 244.0f;
    juce::Path band;
    band.addRoundedRectangle (x, 0.0f, w, h, 3.0f, 3.0f, false, false, true, true);
    g.setGradientFill (juce::ColourGradient (blueBandTop, 0.0f, 0.0f, blueBandBottom, 0.0f, h, false));
    g.fillPath (band);
    for (float y = 0.0f; y < h; y += 3.0f)
        fill (g, { x, y, w, 1.0f }, white (0.04f));
    fill (g, { x, 0.0f, 1.0f, h }, black (0.4f));
    fill (g, { x + w - 1.0f, 0.0f, 1.0f, h }, black (0.4f));
}

// Per-pixel grain, one draw per pixel row by row.
void paintGrain (juce::Graphics& g, const EraSkin& skin, std::int64_t& state)
{
    const int w = (int) plateWidth, h = (int) plateHeight;
    auto grain = tarvo::ui::newImage (juce::Image::ARGB, w, h, false);
    if (! grain.isValid())
        return; // no pixels: the plate goes without its grain
    {
        juce::Image::BitmapData pixels (grain, juce::Image::BitmapData::writeOnly);
        const auto maxAlpha = skin.darkPlate ? 0.025f : 0.04f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const auto alpha = (juce::uint8) juce::roundToInt (random (state) * maxAlpha * 255.0f);
                const auto level = skin.darkPlate ? alpha : (juce::uint8) 0; // premultiplied white or black
                auto* pixel = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
                pixel->setARGB (alpha, level, level, level);
            }
    }
    g.setOpacity (1.0f); // images are drawn at the alpha of the current colour
    g.drawImageAt (grain, 0, 0);
}

// Scratches: 300 short ones along the edges, 120 long faint ones anywhere.
void paintScratches (juce::Graphics& g, const EraSkin& skin, std::int64_t& state)
{
    const auto ink = skin.darkPlate ? scratchOnDark : scratchOnLight;
    const auto strength = (skin.darkPlate ? 0.16f : 0.18f) * skin.streakAmount;
    for (int i = 0; i < 420; ++i)
    {
        float r[6];
        for (auto& v : r)
            v = random (state);
        float x, y, length, slope, thickness;
        if (i < 300)
        {
            if (r[0] < 0.5f)
            {
                x = 34.0f + 832.0f * r[1];
                y = r[2] < 0.5f ? 18.0f * r[3] : plateHeight - 18.0f * r[3];
            }
            else
            {
                y = plateHeight * r[1];
                x = r[2] < 0.5f ? 34.0f + 22.0f * r[3] : 866.0f - 22.0f * r[3];
            }
            length = 4.0f + 18.0f * r[4];
            slope = (r[5] - 0.5f) * 0.6f;
            thickness = 0.4f + 1.1f * r[5];
        }
        else
        {
            x = 40.0f + 820.0f * r[1];
            y = plateHeight * r[3];
            length = 10.0f + 80.0f * r[4];
            slope = (r[5] - 0.5f) * 0.15f;
            thickness = 0.5f;
        }
        g.setColour (ink.withAlpha (r[4] * strength));
        drawStroke (g, { x, y, x + length, y + slope * length }, thickness);
    }
}

// Light caught in the four corners.
void paintCornerGlows (juce::Graphics& g, const EraSkin& skin)
{
    const auto glow = (skin.darkPlate ? cornerLightOnDark : juce::Colours::black).withAlpha (0.1f);
    for (const auto& corner : { juce::Point<float> (34.0f, 0.0f), { 866.0f, 0.0f }, { 34.0f, plateHeight }, { 866.0f, plateHeight } })
        circleGlow (g, corner.x, corner.y, 48.0f, { { 0.0f, glow }, { 1.0f, glow.withAlpha (0.0f) } });
}

// Horizontal brushing, a light and a dark line every 3 px.
void paintBrushing (juce::Graphics& g, const EraSkin& skin)
{
    const auto light = white (0.031f * skin.lineAmount), dark = black (0.047f * skin.lineAmount);
    for (float y = plateHeight; y > 0.0f;)
    {
        fill (g, { 0.0f, y - 1.0f, plateWidth, 1.0f }, light);
        y -= 3.0f;
        fill (g, { 0.0f, y, plateWidth, 1.0f }, dark);
    }
}

// Lighter at the top, darker at the bottom.
void paintShade (juce::Graphics& g)
{
    fillVertical (g, { 0.0f, 0.0f, plateWidth, plateHeight }, 0.0f, plateHeight,
                  { { 0.0f, white (0.08f) }, { 0.35f, white (0.0f) }, { 0.7f, black (0.0f) }, { 1.0f, black (0.19f) } });
}

// The pool of the panel light above the plate.
void paintLightPool (juce::Graphics& g, const EraSkin& skin)
{
    const auto& light = panelLightPosition;
    if (skin.darkPlate)
        circleGlow (g, light.x, light.y, 560.0f,
                    { { 0.0f, colours::light::pool.withAlpha (0.08f) }, { 0.45f, black (0.0f) }, { 1.0f, black (0.32f) } });
    else
        circleGlow (g, light.x, light.y, 560.0f,
                    { { 0.0f, lightPoolOnLight.withAlpha (0.12f) },
                      { 0.35f, lightPoolOnLight.withAlpha (0.04f) },
                      { 0.55f, black (0.0f) },
                      { 1.0f, black (0.22f) } });
}

// The side rails with their seams.
void paintRails (juce::Graphics& g)
{
    for (const auto left : { 0.0f, 866.0f })
        fillHorizontal (g, { left, 0.0f, 34.0f, plateHeight }, left, left + 34.0f,
                        { { 0.0f, black (0.19f) }, { 0.5f, black (0.0f) }, { 1.0f, white (0.063f) } });
    fill (g, { 33.0f, 0.0f, 1.0f, plateHeight }, black (0.44f));
    fill (g, { 866.0f, 0.0f, 1.0f, plateHeight }, black (0.44f));
    fill (g, { 34.0f, 0.0f, 1.0f, plateHeight }, white (0.08f));
    fill (g, { 865.0f, 0.0f, 1.0f, plateHeight }, white (0.08f));
}

// 3-px bevels where the rails meet the face.
void paintBevels (juce::Graphics& g)
{
    const std::vector<GradientStop> stops { { 0.0f, black (0.0f) }, { 0.5f, black (0.3f) }, { 1.0f, white (0.11f) } };
    fillHorizontal (g, { 32.0f, 0.0f, 3.0f, plateHeight }, 32.0f, 35.0f, stops);
    fillHorizontal (g, { 865.0f, 0.0f, 3.0f, plateHeight }, 868.0f, 865.0f, stops);
}

// The rack-ear slots.
void paintRackEarSlots (juce::Graphics& g)
{
    for (const auto& at : { juce::Point<float> (6.0f, 40.0f), { 6.0f, 230.0f }, { 872.0f, 40.0f }, { 872.0f, 230.0f } })
    {
        const juce::Rectangle<float> slot (at.x, at.y, 22.0f, 11.0f);
        g.setColour (white (0.15f));
        g.fillRoundedRectangle (slot.translated (0.0f, 1.0f), 5.5f);
        g.setColour (black (0.44f));
        g.fillRoundedRectangle (slot.expanded (1.0f), 6.5f);
        juce::Path path;
        path.addRoundedRectangle (slot, 5.5f);
        fillLinear (g, path, slot, 180.0f,
                    rackEarSlotStops);
        insideBounds (g, slot, [&] { innerShadow (g, path, juce::Colours::black, 0.0f, 2.0f, 3.0f); });
    }
}

// The corner points of a hexagonal socket in a 12-px screw head at (x, y), turned about its centre.
juce::Path hexSocket (float x, float y, float degrees)
{
    juce::Path socket;
    socket.startNewSubPath (x + 4.5f, y + 3.3f);
    socket.lineTo (x + 7.5f, y + 3.3f);
    socket.lineTo (x + 9.0f, y + 6.0f);
    socket.lineTo (x + 7.5f, y + 8.7f);
    socket.lineTo (x + 4.5f, y + 8.7f);
    socket.lineTo (x + 3.0f, y + 6.0f);
    socket.closeSubPath();
    socket.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (degrees), x + 6.0f, y + 6.0f));
    return socket;
}

// The four hexagon-socket face screws.
void paintFaceScrews (juce::Graphics& g)
{
    struct Screw
    {
        float x, y, degrees;
    };
    for (const auto& s : { Screw { 46.0f, 12.0f, 17.0f }, Screw { 842.0f, 12.0f, -38.0f }, Screw { 46.0f, 268.0f, 52.0f },
                           Screw { 842.0f, 268.0f, -9.0f } })
    {
        juce::Path seat;
        seat.addEllipse (s.x - 1.0f, s.y - 1.0f, 14.0f, 14.0f);
        Faceplate::castShadow (g, seat, { s.x + 6.0f, s.y + 6.0f });
        g.setColour (white (0.125f));
        g.fillEllipse (s.x, s.y + 1.0f, 12.0f, 12.0f);
        g.setColour (juce::Colours::black);
        g.fillPath (seat);

        juce::ColourGradient head (screwHeadLight, s.x + 4.2f, s.y + 3.6f, screwHeadShade,
                                   s.x + 4.2f + 11.46f, s.y + 3.6f, true);
        head.addColour (0.72, screwHeadShade);
        g.setGradientFill (head);
        g.fillEllipse (s.x, s.y, 12.0f, 12.0f);

        g.setColour (screwSocket);
        g.fillPath (hexSocket (s.x, s.y, s.degrees));
    }
}

// The serial plate's body, rivets and product mark.
void paintSerialPlateBody (juce::Graphics& g, const PlateLook& look, const EraSkin& skin)
{
    const juce::Rectangle<float> area (4.0f, 72.0f, 26.0f, 150.0f);
    juce::Path plate;
    plate.addRoundedRectangle (area, 2.0f);
    insideBounds (g, area.expanded (8.0f), [&] { dropShadow (g, plate, black (look.dropShadow), 0.0f, 2.0f, 4.0f); });

    g.setColour (juce::Colour (look.rim));
    g.fillRoundedRectangle (3.0f, 71.0f, 28.0f, 152.0f, 3.0f);

    juce::ColourGradient face (skin.bandLeft, area.getX(), 0.0f, skin.bandRight, area.getRight(), 0.0f, false);
    face.addColour (0.5, skin.bandMid);
    g.setGradientFill (face);
    g.fillPath (plate);

    for (float y = area.getBottom(); y > area.getY(); y -= 3.0f)
        fill (g, { area.getX(), y - 1.0f, area.getWidth(), 1.0f }, white (look.lineAlpha));
    insideBounds (g, area, [&] { innerShadow (g, plate, white (look.innerHighlight), 0.0f, 1.0f, 0.0f); });

    for (const auto y : { 79.0f, 215.0f })
    {
        g.setColour (rivetSeat);
        g.fillEllipse (14.5f, y - 2.5f, 5.0f, 5.0f);
        g.setGradientFill (juce::ColourGradient (juce::Colours::white, 16.4f, y - 0.8f, rivetEdge, 19.0f, y + 2.0f, true));
        g.fillEllipse (15.0f, y - 2.0f, 4.0f, 4.0f);
    }

    g.setColour (black (0.4f));
    g.fillPath (hourglassPath ({ 12.5f, 87.0f, 9.0f, 13.0f }));
    g.setColour (colours::signal);
    g.fillPath (hourglassPath ({ 12.5f, 86.0f, 9.0f, 13.0f }));
}

// The serial plate's text, reading bottom to top: model line, serial and the maker's lettering.
void paintSerialPlateText (juce::Graphics& g, const PlateLook& look, const EraSkin& skin, const juce::String& serialText)
{
    const auto modelFont = font (Face::barlowBold, 6.0f, 0.2f);
    const auto serialFont = font (Face::barlowBold, 6.5f, 0.16f);
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, 17.0f, 156.0f));

    const auto pass = [&] (juce::Colour colour, float offset)
    {
        drawText (g, juce::String::fromUTF8 (look.modelLine), 17.0f, 142.91f + offset, 7.8f, anchorCentre, modelFont, colour);
        drawText (g, serialText, 17.0f, 150.71f + offset, 8.78f, anchorCentre, serialFont, colour);
        g.setColour (colour);
        g.fillPath (brand::wordmark (-7.7674427f, 159.29f + offset, 6.0f));
    };
    pass (look.textShadow, look.textShadowOffset);
    pass (skin.bandInk, 0.0f);
}

// A worn-in stain: a seven-cornered blob around (cx, cy), two draws per corner.
void wearBlob (juce::Graphics& g, std::int64_t& state, float cx, float cy, float r, juce::Colour colour)
{
    juce::Path blob;
    blob.startNewSubPath (cx, cy);
    for (int k = 0; k < 7; ++k)
    {
        const auto a = (float) k / 7.0f * fullTurn;
        const auto u = random (state);
        const auto v = random (state);
        blob.lineTo (cx + r * std::cos (a) * (0.5f + u), cy + r * std::sin (a) * (0.5f + v));
    }
    blob.closeSubPath();
    g.setColour (colour);
    insideBounds (g, blob.getBounds(), [&] { g.fillPath (blob); });
}

const juce::Point<float> screwCentres[] = { { 52.0f, 18.0f }, { 848.0f, 18.0f }, { 52.0f, 274.0f }, { 848.0f, 274.0f } };
const juce::Point<float> slotCentres[] = { { 17.0f, 45.0f }, { 17.0f, 235.0f }, { 883.0f, 45.0f }, { 883.0f, 235.0f } };

// Stains around the screws and slots, four blobs each.
void paintStains (juce::Graphics& g, const EraSkin& skin, float wear, std::int64_t& state)
{
    const auto colour = skin.darkPlate ? stainOnDark.withAlpha (0.28f * wear)
                                       : stainOnLight.withAlpha (0.35f * wear);
    const auto stainAround = [&] (juce::Point<float> centre)
    {
        for (int i = 0; i < 4; ++i)
        {
            const auto angle = fullTurn * random (state);
            const auto distance = 8.0f + 6.0f * random (state);
            const auto radius = 0.8f + 1.6f * random (state);
            wearBlob (g, state, centre.x + distance * std::cos (angle), centre.y + distance * std::sin (angle), radius, colour);
        }
    };
    for (const auto& centre : screwCentres)
        stainAround (centre);
    for (const auto& centre : slotCentres)
        stainAround (centre);
}

// Marks of slipped screwdrivers, five around each face screw.
void paintScrewdriverMarks (juce::Graphics& g, const EraSkin& skin, float wear, std::int64_t& state)
{
    g.setColour ((skin.darkPlate ? screwdriverMarkOnDark : screwdriverMarkOnLight).withAlpha (0.25f * wear));
    for (const auto& c : screwCentres)
        for (int i = 0; i < 5; ++i)
        {
            const auto angle = fullTurn * random (state);
            const auto reachX = 11.0f + 4.0f * random (state);
            const auto reachY = 11.0f + 4.0f * random (state);
            const auto cosA = std::cos (angle), sinA = std::sin (angle);
            drawStroke (g, { c.x + 7.0f * cosA, c.y + 7.0f * sinA, c.x + reachX * cosA, c.y + reachY * sinA }, 0.6f);
        }
}

// The knob scales.
void paintScales (juce::Graphics& g, const EraSkin& skin)
{
    const auto infinity = juce::String::fromUTF8 ("\xe2\x88\x9e");
    const auto scale = [&] (juce::Point<float> centre, float radius, const juce::StringArray& labels, int positions, bool large)
    {
        const auto reach = radius + 48.0f; // ticks and labels stand at most this far out
        insideBounds (g, { centre.x - reach, centre.y - reach, 2.0f * reach, 2.0f * reach },
                      [&] { drawScale (g, centre, radius, labels, positions, large, skin.legend, &skin); });
    };
    scale ({ 278.0f, 128.0f }, 42.0f, { "-24", "-18", "-12", "-6", "0", "+6", "+12", "+18", "+24" }, 9, true);
    scale ({ 122.0f, 128.0f }, 42.0f, { infinity, "48", "36", "30", "24", "18", "12", "6", "0" }, 9, true);
    scale ({ 388.0f, 88.0f }, 21.0f, { "OFF", "1", "", "3", "", "5", "", "7" }, 8, false);
    scale ({ 388.0f, 188.0f }, 21.0f, { "1", "", "3", "", "5", "", "7" }, 7, false);
}

// The dots of the era switch's four positions.
void paintEraDots (juce::Graphics& g, const EraSkin& skin)
{
    g.setColour (skin.legend);
    for (const auto degrees : { -60.0f, -20.0f, 20.0f, 60.0f })
    {
        const auto a = juce::degreesToRadians (degrees);
        g.fillEllipse (819.0f + 28.0f * std::sin (a) - 1.5f, 192.0f - 28.0f * std::cos (a) - 1.5f, 3.0f, 3.0f);
    }
}

// Light top edge, dark bottom edge.
void paintEdges (juce::Graphics& g)
{
    fill (g, { 0.0f, 0.0f, plateWidth, 1.0f }, juce::Colours::white.withAlpha ((juce::uint8) 33));
    fill (g, { 0.0f, 291.0f, plateWidth, 1.0f }, juce::Colours::black.withAlpha ((juce::uint8) 143));
    fill (g, { 0.0f, 292.0f, plateWidth, 1.0f }, juce::Colours::black);
}
} // namespace

void Faceplate::castShadow (juce::Graphics& g, const juce::Path& path, juce::Point<float> centre)
{
    const auto offset = lightOffset (centre);
    const auto reach = offset.getDistanceFromOrigin() + 3.0f + 2.0f; // offset, blur radius, spill
    faceplate::insideBounds (g, path.getBounds().expanded (reach), [&]
    {
        dropShadow (g, path, juce::Colours::black.withAlpha ((juce::uint8) 140), offset.x, offset.y, 3.0f);
        dropShadow (g, path, juce::Colours::black.withAlpha ((juce::uint8) 222), 0.0f, 0.0f, 1.0f);
    });
}

void Faceplate::paintSerialPlate (juce::Graphics& g) const
{
    const auto& look = plateLook (era);
    const auto& skin = eraSkin (era);
    juce::Path plate;
    plate.addRoundedRectangle (serialPlateArea().toFloat(), 2.0f);
    castShadow (g, plate, { 17.0f, 147.0f });
    paintSerialPlateBody (g, look, skin);
    paintSerialPlateText (g, look, skin, serialPlateText());
}

juce::String Faceplate::serialPlateText() const
{
    return juce::String::formatted ("SERIAL No. 020-%04d", unit == 1 ? displayedSerial : 2);
}

void Faceplate::renderPlateLayer (juce::Graphics& g, float scale) const
{
    const auto& skin = eraSkin (era);
    const auto wear = plateLook (era).wear;

    paintFace (g, skin);
    if (skin.colourBand)
        paintColourBand (g);
    std::int64_t finish = grainSeed;
    paintGrain (g, skin, finish);
    paintScratches (g, skin, finish);
    paintCornerGlows (g, skin);
    paintBrushing (g, skin);
    paintShade (g);
    paintLightPool (g, skin);
    paintRails (g);
    paintBevels (g);
    paintRackEarSlots (g);
    paintFaceScrews (g);
    paintSerialPlate (g);

    std::int64_t stains = stainSeed;
    paintStains (g, skin, wear, stains);
    paintScrewdriverMarks (g, skin, wear, stains);
    paintScales (g, skin);

    g.setOpacity (1.0f); // images are drawn at the alpha of the current colour
    g.drawImage (renderLegendLayer (scale), { 0.0f, 0.0f, plateWidth, panelHeight });

    juce::Path mark = hourglassPath ({ 66.0f, 251.5f, 13.44f, 23.04f });
    dropShadow (g, mark, black (0.4f), 0.0f, 1.0f, 0.0f);
    g.setColour (colours::signal);
    g.fillPath (mark);

    paintEraDots (g, skin);
    paintEdges (g);
}
} // namespace tarvo::editor
