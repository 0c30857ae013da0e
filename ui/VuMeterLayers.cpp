/*
 * Paints the two fixed layers of the VU meter in meter coordinates. paintVuDial draws the housing,
 * the screw, the paper and then the scale, and paintVuGlass draws the glass effects and then the
 * bezel; VuMeter renders each into a cached image, the dial below the needles and the glass above
 * them. DialFrame switches to dial coordinates clipped to the window for whatever lies inside it.
 * Later fills cover earlier ones, so the order of calls within each painter sets what shows. The
 * dust uses a fixed seed, so each rebuild of the glass draws the same specks.
 */
#include "ui/VuMeterLayers.h"

#include "ui/BrandMarks.h"
#include "ui/Fonts.h"
#include "ui/ImagePixels.h"
#include "ui/MinimalStandardRandom.h"
#include "ui/Palette.h"
#include "ui/PanelLight.h"
#include "ui/ProceduralMaps.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"
#include "ui/VuDial.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
using vu::dialPoint;
using vu::needleAngle;

// The window in component coordinates: the dial's origin sits at its top-left corner.
const juce::Rectangle<float> windowInMeter { 19.0f, 19.0f, 178.0f, 141.0f };
// lightOffset takes the meter's place on the faceplate, so the housing's cast shadow falls the
// same way as the shadows of other parts lit by the panel light.
const juce::Point<float> meterOnFaceplate { 608.0f, 132.0f }; // the meter's centre, for the panel light

// The housing and its screw.
const juce::Colour housingTop { 0xff1b1b1c }; // shading down to the panel's background
const juce::Colour screwHighlight { 0xff666666 };
const juce::Colour screwShade { 0xff111111 };

// The dial's paper, lit from below, and its ink.
const std::vector<GradientStop> paperStops { { 0.0f, juce::Colour (0xfffbf4df) }, { 0.45f, colours::cream },
                                             { 0.85f, juce::Colour (0xffd6c79f) }, { 1.0f, juce::Colour (0xffb2a07a) } };
const juce::Colour paperEdgeShade { 0xff5a4214 };
const juce::Colour makerMarkInk { 0xff172036 };

// The glass: its glare, sheen, the shade the bezel throws into the window, dust and smudges, and
// the glint along its edge. Stops are ARGB.
const std::vector<std::pair<float, juce::uint32>> glareSheenStops { { 0.0f, 0x70ffffff }, { 0.3f, 0x1cffffff }, { 0.3001f, 0x00ffffff }, { 1.0f, 0x00ffffff } };
const juce::Colour glassTopSheen { 0x17ffffff };
const juce::Colour windowTopShade { 0xde000000 };
const juce::Colour windowSideShade { 0xab000000 };
const juce::Colour windowBottomShade { 0x66000000 };
constexpr juce::uint32 dustRgb = 0xebebeb;
const std::vector<std::pair<float, juce::uint32>> edgeGlintStops { { 0.0f, 0x00ffffff }, { 0.86f, 0x00ffffff }, { 0.91f, 0x26ffffff }, { 0.94f, 0x00ffffff }, { 1.0f, 0x00ffffff } };

// The bezel's four sides round the window, lit from the bottom.
const juce::Colour bezelTop { 0xff020202 };
const juce::Colour bezelRight { 0xff111112 };
const juce::Colour bezelBottom { 0xff3a3a3c };
const juce::Colour bezelLeft { 0xff0b0b0c };

// Draws into dial coordinates for the life of the object, clipped to the window.
struct DialFrame
{
    // The clip is set before the translation, so it is in meter coordinates. The copy operations
    // are deleted, so each saveState is matched by exactly one restoreState.
    explicit DialFrame (juce::Graphics& graphics) : g (graphics)
    {
        g.saveState();
        g.reduceClipRegion (windowInMeter.toNearestInt());
        g.addTransform (juce::AffineTransform::translation (windowInMeter.getPosition()));
    }
    ~DialFrame() { g.restoreState(); }
    DialFrame (const DialFrame&) = delete;
    DialFrame& operator= (const DialFrame&) = delete;

    juce::Graphics& g;
};

juce::Path roundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

// One line of text centred on x, baseline at y.
void centredText (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x, float baseline)
{
    drawSingleLine (g, font, text, x, baseline, juce::Justification::horizontallyCentred);
}

// A black rim one pixel wider on each side (9..207 against 10..206) outlines the housing. The fill
// shades from housingTop at y 10 to the panel's background at y 186. A white inner shadow with
// offset (0, 1) lights the top edge.
void paintHousing (juce::Graphics& g)
{
    const auto housing = roundedRect ({ 10.0f, 10.0f, 196.0f, 176.0f }, 5.0f);
    const auto cast = lightOffset (meterOnFaceplate);
    dropShadow (g, housing, colours::shadow::cast, cast.x, cast.y, 3.0f);
    dropShadow (g, housing, colours::shadow::heavy, 0.0f, 3.0f, 8.0f);

    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle ({ 9.0f, 9.0f, 198.0f, 178.0f }, 6.0f);
    g.setGradientFill (juce::ColourGradient::vertical (housingTop, 10.0f, colours::panel::background, 186.0f));
    g.fillPath (housing);
    innerShadow (g, housing, juce::Colours::white.withAlpha (0.13f), 0.0f, 1.0f, 0.0f);
}

// The screw is centred at (108, 173): a 14 px black ring around a 12 px radial-shaded face. Its
// slot is 8 x 2 and is turned 20 degrees about that centre.
void paintScrew (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.fillEllipse (101.0f, 166.0f, 14.0f, 14.0f);
    g.setGradientFill (juce::ColourGradient (screwHighlight, 106.8f, 171.2f, screwShade, 116.1f, 171.2f, true));
    g.fillEllipse (102.0f, 167.0f, 12.0f, 12.0f);
    juce::Path slot;
    slot.addRectangle (104.0f, 172.0f, 8.0f, 2.0f);
    g.setColour (juce::Colours::black);
    g.fillPath (slot, juce::AffineTransform::rotation (juce::degreesToRadians (20.0f), 108.0f, 173.0f));
}

// The glow's centre (y 188.2) lies below the window's bottom edge at 160, so the paper is
// brightest at the bottom and darkens upwards, as if lit from below.
void paintPaper (juce::Graphics& g)
{
    vu::radialGlow (g, windowInMeter, { 108.0f, 188.2f }, 125.8f, 239.3f,
                    paperStops);
    innerShadow (g, roundedRect (windowInMeter, 2.0f), paperEdgeShade, 0.0f, 0.0f, 26.0f);
}

// For example, -3 gives "-3", 0 gives "0" and 2 gives "+2".
juce::String vuLabel (int mark)
{
    if (mark < 0)
        return "-" + juce::String (-mark);
    return mark == 0 ? juce::String ("0") : "+" + juce::String (mark);
}

// Dial coordinates: arcs, the VU and percent scales, the two "VU" legends and the maker's mark.
void paintScale (juce::Graphics& g)
{
    // The three arcs are centred on their radius: the 5 px red zone at 130 covers 127.5..132.5, so
    // it overlaps the thin arc and the ticks that start at 128.
    const auto zero = needleAngle (0.0f);
    vu::drawDialArc (g, vu::leftStop, zero, 128.0f, 1.3f, colours::slate);
    vu::drawDialArc (g, zero, vu::rightStop, 130.0f, 5.0f, colours::signal); // the red zone
    vu::drawDialArc (g, vu::leftStop, vu::rightStop, 106.0f, 0.8f, colours::slate);

    const auto vuFont = font (Face::barlowCondensedSemiBold, 9.0f, 0.0f);
    for (const int mark : { -20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3 })
    {
        // Ticks run outwards from radius 128. Labels sit at radius 146, rounded to whole pixels,
        // with the baseline 3 px lower so the text centres on that point.
        const auto angle = needleAngle ((float) mark);
        g.setColour (mark > 0 ? colours::signal : colours::slate);
        const auto tick = mark == -7 ? 6.0f : 9.0f; // -7 is the one minor mark
        g.drawLine (juce::Line<float> (dialPoint (angle, 128.0f), dialPoint (angle, 128.0f + tick)), 1.2f);
        const auto at = dialPoint (angle, 146.0f);
        centredText (g, vuFont, vuLabel (mark), (float) juce::roundToInt (at.x), (float) juce::roundToInt (at.y + 3.0f));
    }

    const auto percentFont = font (Face::barlowCondensedRegular, 7.0f, 0.0f);
    g.setColour (colours::slate);
    for (const int percent : { 0, 20, 40, 60, 80, 100 })
    {
        // Percent is read as amplitude. For example, 40 gives 20·log10(0.4) ≈ -8 dB, 100 gives 0
        // dB (the 0 VU angle), and 0 is raised to 0.1, which is -20 dB, the left stop. These ticks
        // run inwards from the 106 arc.
        const auto amplitude = juce::jmax ((float) percent / 100.0f, 0.1f);
        const auto angle = needleAngle (juce::jmax (20.0f * std::log10 (amplitude), -20.0f));
        g.drawLine (juce::Line<float> (dialPoint (angle, 101.0f), dialPoint (angle, 106.0f)), 0.9f);
        const auto at = dialPoint (angle, 93.0f);
        centredText (g, percentFont, juce::String (percent), (float) juce::roundToInt (at.x), (float) juce::roundToInt (at.y + 3.0f));
    }

    const auto legend = font (Face::barlowCondensedBold, 12.0f, 0.0f);
    g.setColour (colours::slate);
    drawSingleLine (g, legend, "VU", 12.0f, 20.0f, juce::Justification::left);
    g.setColour (colours::signal);
    drawSingleLine (g, legend, "VU", 166.0f, 20.0f, juce::Justification::right);

    g.setColour (makerMarkInk);
    g.fillPath (vuMakerMark());
}

// A linear gradient across the whole window at angle (radians), the stops along it.
void fillWindowSheen (juce::Graphics& g, float angle, const std::vector<std::pair<float, juce::uint32>>& stops)
{
    // The gradient runs through the window's centre. An angle of 0 runs from bottom to top, and
    // larger angles turn it clockwise. half is half the window's extent along that direction, so
    // stops 0 and 1 fall on the outermost corners. For example, 162 degrees gives half ≈
    // (0.309·178 + 0.951·141)/2 ≈ 94.5. The first and last stops set the ends, and only stops
    // strictly between 0 and 1 are added; stops must hold at least one entry.
    const auto s = std::sin (angle);
    const auto c = std::cos (angle);
    const auto cx = vu::window.getCentreX();
    const auto cy = vu::window.getCentreY();
    const auto half = (std::abs (s * vu::window.getWidth()) + std::abs (c * vu::window.getHeight())) / 2.0f;
    juce::ColourGradient gradient (juce::Colour (stops.begin()->second), cx - half * s, cy + c * half,
                                   juce::Colour ((stops.end() - 1)->second), cx + half * s, cy - c * half, false);
    for (const auto& [position, colour] : stops)
        if (position > 0.0f && position < 1.0f)
            gradient.addColour (position, juce::Colour (colour));
    g.setGradientFill (gradient);
    g.fillRect (vu::window);
}

// Fine dust on the glass: a 180 x 180 lattice over the window, a few cells lit or darkened.
void paintSpecks (juce::Graphics& g)
{
    // The fixed seed makes the dust identical on each rebuild. The pitch is 178/180 ≈ 0.99 px, so
    // the rows run to about y 178, and those below 141 are clipped by the frame. They still
    // consume values, which keeps the pattern fixed. About 0.35% of cells turn light and 0.2% turn
    // dark.
    constexpr int cells = 180;
    std::int64_t state = 180180;
    const auto pitch = vu::window.getWidth() / (float) cells;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
        {
            const juce::Rectangle<float> cell ((float) j * pitch, (float) i * pitch, 1.0f, 1.0f);
            const auto r = nextUniform (state);
            if (r > 0.9965)
            {
                // A second value is drawn only for light specks. It sets their alpha between
                // 90/255·0.55 ≈ 0.19 and 210/255·0.55 ≈ 0.45.
                const auto r2 = (float) nextUniform (state);
                g.setColour (vu::colourWithAlpha (dustRgb, (r2 * 120.0f + 90.0f) / 255.0f * 0.55f));
                g.fillRect (cell);
            }
            else if (r < 0.002)
            {
                g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 33));
                g.fillRect (cell);
            }
        }
}

juce::Image smudgeImage (const FloatMap& map)
{
    // An empty map still yields a cleared 1 x 1 image. Each value times 0.8 becomes the dust
    // colour's alpha, which colourWithAlpha clamps to 0..1.
    auto image = newImage (juce::Image::ARGB, juce::jmax (map.width, 1), juce::jmax (map.height, 1), true);
    if (! image.isValid())
        return image;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
        {
            const auto v = map.values[(size_t) (y * map.width + x)];
            image.setPixelAt (x, y, vu::colourWithAlpha (dustRgb, v * 0.8f));
        }
    return image;
}

void paintSmudge (juce::Graphics& g, const FloatMap& map, juce::Rectangle<float> area, float degrees)
{
    // The rotation is about the area's centre, so the smudge turns in place. The image is then
    // stretched to fill area.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (juce::degreesToRadians (degrees), area.getCentreX(), area.getCentreY()));
    g.drawImage (smudgeImage (map), area, juce::RectanglePlacement::stretchToFit);
}

void paintBezel (juce::Graphics& g)
{
    using P = juce::Point<float>;
    // Four trapezoids fill the 5 px band between the outer square 14..202 by 14..165 and the
    // window 19..197 by 19..160. The bottom side is the lightest.
    vu::fillQuad (g, P (14, 14), P (202, 14), P (197, 19), P (19, 19), bezelTop);
    vu::fillQuad (g, P (202, 14), P (202, 165), P (197, 160), P (197, 19), bezelRight);
    vu::fillQuad (g, P (202, 165), P (14, 165), P (19, 160), P (197, 160), bezelBottom);
    vu::fillQuad (g, P (14, 165), P (14, 14), P (19, 19), P (19, 160), bezelLeft);
}
} // namespace

juce::Path vuMakerMark()
{
    // The mark is scaled from 256 units to 14 px and centred on the pivot's x (89). It is moved
    // 107 down from its own scaled position, in dial coordinates, because paintScale fills it
    // inside the DialFrame.
    constexpr float markSize = 14.0f;
    constexpr float top = 107.0f;
    auto mark = brand::markAlone(); // the lettering would not fit under the needle
    mark.applyTransform (juce::AffineTransform::scale (markSize / 256.0f));
    const auto bounds = mark.getBounds();
    mark.applyTransform (juce::AffineTransform::translation (vu::pivot.x - bounds.getCentreX(), top));
    return mark;
}

void paintVuDial (juce::Graphics& g)
{
    paintHousing (g);
    paintScrew (g);
    paintPaper (g);
    // The frame lives until the function returns, so only the scale is drawn in dial coordinates
    // and clipped to the window.
    const DialFrame frame (g);
    paintScale (g);
}

void paintVuGlass (juce::Graphics& g)
{
    {
        const DialFrame frame (g);
        // At 162 degrees the gradient starts above the window's top edge. The glare fades up to
        // 0.3 and then cuts off within 0.0001, which gives it a hard lower edge.
        fillWindowSheen (g, 2.8274333f, glareSheenStops);

        g.setGradientFill (juce::ColourGradient::vertical (glassTopSheen, 0.0f, juce::Colours::transparentWhite, 28.2f));
        g.fillRect (vu::window);

        // These are shades the bezel throws from the top, both sides and the bottom. The top one
        // is the darkest.
        roundedInnerShadow (g, vu::window, 2.0f, windowTopShade, 0.0f, 14.0f, 12.0f, -6.0f);
        roundedInnerShadow (g, vu::window, 2.0f, windowSideShade, 8.0f, 0.0f, 10.0f, -6.0f);
        roundedInnerShadow (g, vu::window, 2.0f, windowSideShade, -8.0f, 0.0f, 10.0f, -6.0f);
        roundedInnerShadow (g, vu::window, 2.0f, windowBottomShade, 0.0f, -3.0f, 4.0f, -2.0f);

        paintSpecks (g);

        // At 100 degrees, position 0.91 of this gradient falls near x 170 in the window, so the
        // glint is a narrow band near the right edge.
        fillWindowSheen (g, 1.7453293f, edgeGlintStops);

        const auto& maps = noiseMaps().maps;
        paintSmudge (g, maps[0], { 118.0f, 62.0f, 40.0f, 48.0f }, -22.0f);
        paintSmudge (g, maps[1], { 22.0f, 20.0f, 30.0f, 36.0f }, 35.0f);
    }
    paintBezel (g);
}
} // namespace tarvo::ui
