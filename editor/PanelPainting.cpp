/*
 * Paints the editor's panel artwork. It provides a per-pixel lighting pass over a rendered panel
 * image, a ribbed gradient surface, engraved divider lines and vector icon glyphs. shadePanelImage
 * builds two per-column tables once (light bands and a left-to-right slope) and combines them on
 * each row with a gain that weakens towards the bottom. shadeColour then applies the result to
 * straight colour, so ARGB pixels are unpremultiplied around it. drawGlyph asks glyphPath for each
 * character and lays the unit-height icon paths side by side by their advances. The first
 * character without a drawn form sends the whole string to font drawing instead.
 */
#include "editor/PanelPainting.h"

#include "ui/Fonts.h"
#include "ui/ImagePixels.h"
#include "ui/TextLine.h"

#include <cmath>
#include <vector>

namespace tarvo::editor
{
namespace
{
// An engraved line: a dark groove and the light caught by its lower or right lip.
const juce::Colour engravingShade { 0x6e000000 };
const juce::Colour engravingLight { 0x14ffffff };

float sigmoid (float t)
{
    // The logistic curve, used as a soft step: sigmoid ((u - e) / 0.012) rises from about 0.05 to
    // 0.95 between u = e - 0.036 and u = e + 0.036.
    return 1.0f / (1.0f + std::exp (-t));
}

// Per column: the two light bands (66..80 % and 83.5..98.5 % of the width, soft edges 1.2 %).
std::vector<float> lightBands (int width)
{
    std::vector<float> bands ((size_t) width);
    for (int i = 0; i < width; ++i)
    {
        // u is the column's centre as a share of the width; for width 100, column 0 gives 0.005
        // and column 99 gives 0.995.
        const float u = ((float) i + 0.5f) / (float) width;
        // Each band is a rising step times a falling step, so it is near its peak (0.20 or 0.26)
        // inside its range and near 0 outside it. At u = 0.73 the first term is about 0.199 and
        // the second is negligible.
        bands[(size_t) i] = 0.20f * sigmoid ((u - 0.66f) / 0.012f) * sigmoid ((0.80f - u) / 0.012f)
                            + 0.26f * sigmoid ((0.985f - u) / 0.012f) * sigmoid ((u - 0.835f) / 0.012f);
    }
    return bands;
}

// Per column: darker towards the left, lighter towards the right.
std::vector<float> lightSlope (int width)
{
    std::vector<float> slope ((size_t) width);
    for (int i = 0; i < width; ++i)
    {
        const float u = ((float) i + 0.5f) / (float) width;
        // The first term is 0 up to u = 0.3, then grows as a 1.5 power to 0.08 at u = 1. The
        // second subtracts up to 0.06 at the left edge. So u = 0 gives -0.06, u = 0.3 gives
        // -0.042, u = 0.73 gives about 0.022 and u = 1 gives 0.08.
        slope[(size_t) i] = 0.08f * std::pow (juce::jlimit (0.0f, 1.0f, (u - 0.3f) / 0.7f), 1.5f) - 0.06f * (1.0f - u);
    }
    return slope;
}

// A warm screen for light, a plain darkening for shade; r, g, b unpremultiplied in 0..1.
void shadeColour (float& r, float& g, float& b, float l)
{
    // A positive l screens each channel towards white. Green and blue use 0.98 l and 0.94 l, so
    // blue lifts least and the light reads warm. With r = g = b = 0.5 and l = 0.1, the result is
    // about 0.55, 0.549 and 0.547. Shadow scales all three channels by 1 + l.
    if (l > 0.0f)
    {
        r = 1.0f - (1.0f - r) * (1.0f - l);
        g = 1.0f - (1.0f - 0.98f * l) * (1.0f - g);
        b = 1.0f - (1.0f - 0.94f * l) * (1.0f - b);
    }
    else
    {
        r *= 1.0f + l;
        g *= 1.0f + l;
        b *= 1.0f + l;
    }
}

juce::uint8 toByte (float v)
{
    // Scales to 0..255, rounds, and clamps, so values outside 0..1 saturate instead of wrapping.
    return (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v * 255.0f));
}

void shadeArgbPixel (juce::uint8* p, float l)
{
    auto* pixel = reinterpret_cast<juce::PixelARGB*> (p);
    // A fully transparent pixel has no colour to recover, so it is left as it is.
    if (pixel->getAlpha() == 0)
        return;
    // Shading works on straight colour; on premultiplied values the same l would shift the colour
    // differently at each alpha.
    pixel->unpremultiply();
    float r = pixel->getRed() / 255.0f, g = pixel->getGreen() / 255.0f, b = pixel->getBlue() / 255.0f;
    shadeColour (r, g, b, l);
    pixel->setARGB (pixel->getAlpha(), toByte (r), toByte (g), toByte (b));
    // Premultiplied again so the image keeps the format it came in.
    pixel->premultiply();
}

void shadeRgbPixel (juce::uint8* p, float l)
{
    auto* pixel = reinterpret_cast<juce::PixelRGB*> (p);
    float r = pixel->getRed() / 255.0f, g = pixel->getGreen() / 255.0f, b = pixel->getBlue() / 255.0f;
    shadeColour (r, g, b, l);
    // An RGB pixel is opaque, so 255 is passed as its alpha.
    pixel->setARGB (255, toByte (r), toByte (g), toByte (b));
}
} // namespace

void shadePanelImage (juce::Image& image, int rows)
{
    // A single-channel image holds only alpha, leaving no colour to light.
    if (! ui::hasPixels (image) || image.getFormat() == juce::Image::SingleChannel)
        return;
    const int width = image.getWidth();
    // A negative rows covers the whole image; otherwise rows is capped at the height. For a 73-row
    // image, rows 40 gives 40, rows 200 gives 73, and rows 0 returns below.
    const int n = rows < 0 ? image.getHeight() : juce::jmin (rows, image.getHeight());
    if (width <= 0 || n <= 0)
        return;

    // Both tables depend only on the column, so they are computed once and reused for every row.
    const auto bands = lightBands (width);
    const auto slope = lightSlope (width);
    const bool argb = image.getFormat() == juce::Image::ARGB;
    // Read-write access to just the first n rows; pixel pointers from it write straight into
    // image.
    juce::Image::BitmapData data (image, 0, 0, width, n, juce::Image::BitmapData::readWrite);
    for (int j = 0; j < n; ++j)
    {
        const float v = ((float) j + 0.5f) / (float) n;
        // v runs from near 0 on the top row to near 1 on the bottom, so rowGain goes from about
        // 1.0 to 0.75. Only the bands fade with it; the slope applies fully on every row.
        const float rowGain = 0.75f + 0.25f * (1.0f - v);
        for (int i = 0; i < width; ++i)
        {
            // 0.42 sets the overall strength. At u = 0.73 on the top row of a tall image: (1.0 ×
            // 0.199 + 0.022) × 0.42 ≈ 0.093. Over the whole image, l stays between about -0.025
            // and 0.143.
            const float l = (rowGain * bands[(size_t) i] + slope[(size_t) i]) * 0.42f;
            // Pixels whose change would be negligible skip the conversion round trip entirely.
            if (std::abs (l) < 0.0001f)
                continue;
            auto* p = data.getPixelPointer (i, j);
            // The format was checked once above; anything that is not ARGB here is RGB, since
            // single-channel images returned early.
            if (argb)
                shadeArgbPixel (p, l);
            else
                shadeRgbPixel (p, l);
        }
    }
}

void paintRibbedPanel (juce::Graphics& g, juce::Rectangle<float> area, const ui::PanelStyle& style,
                       float lightAlpha, float darkAlpha)
{
    // Both gradient points sit at x 0, so the fill varies only vertically, from panelTop at the
    // top edge to panelBottom at the bottom.
    g.setGradientFill (juce::ColourGradient (style.panelTop, 0.0f, area.getY(), style.panelBottom, 0.0f,
                                             area.getBottom(), false));
    g.fillRect (area);
    const auto light = juce::Colours::white.withAlpha (lightAlpha);
    const auto dark = juce::Colours::black.withAlpha (darkAlpha);
    // Ribs are laid every 3 px from the bottom up: a dark line at y and a light one at y + 2. The
    // loop runs while y is no more than 2 above the top, so the top rib's light line can still
    // land on the area's first rows. For the strip's area (y 3 to 73), y runs 70, 67, … down to 1.
    for (float y = area.getBottom() - 3.0f; y >= area.getY() - 2.0f; y -= 3.0f)
    {
        g.setColour (light);
        g.fillRect (area.getX(), y + 2.0f, area.getWidth(), 1.0f);
        g.setColour (dark);
        g.fillRect (area.getX(), y, area.getWidth(), 1.0f);
    }
}

void engravedHLine (juce::Graphics& g, float x, float y, float width)
{
    g.setColour (engravingShade);
    g.fillRect (x, y, width, 1.0f);
    g.setColour (engravingLight);
    g.fillRect (x, y + 1.0f, width, 1.0f);
}

void engravedVLine (juce::Graphics& g, float x, float y, float height)
{
    g.setColour (engravingShade);
    g.fillRect (x, y, 1.0f, height);
    g.setColour (engravingLight);
    g.fillRect (x + 1.0f, y, 1.0f, height);
}

namespace
{
constexpr float iconStroke = 0.09f; // pen width of the line icons, share of the text height

// Turns a centre line into its outline, so line icons and solid icons can all be filled in one
// fillPath. The pen is 0.09 of the unit box.
juce::Path stroked (const juce::Path& line)
{
    juce::Path out;
    juce::PathStrokeType (iconStroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (out, line);
    return out;
}

// A filled arrowhead with its tip at tip, pointing along angle (radians, 0 = right, clockwise).
void addArrowHead (juce::Path& p, juce::Point<float> tip, float angle, float length)
{
    // back lies length behind the tip along the angle. side is the perpendicular offset of 0.62 ×
    // length, so the base is 1.24 × length wide. Because y grows downward, angle halfPi points
    // down.
    const auto back = tip - juce::Point<float> (std::cos (angle), std::sin (angle)) * length;
    const auto side = juce::Point<float> (-std::sin (angle), std::cos (angle)) * (length * 0.62f);
    p.addTriangle (tip, back + side, back - side);
}

// "⟲": an almost closed circle turning anticlockwise, its arrow at the top left.
juce::Path circleArrow()
{
    const juce::Point<float> c (0.5f, 0.56f);
    const float r = 0.3f;
    juce::Path arc;
    // juce angles: 0 at 12 o'clock, clockwise. The gap sits at the top, the arrow ends at the left
    // of it pointing anticlockwise (towards the left).
    arc.addCentredArc (c.x, c.y, r, r, 0.0f, 0.35f, juce::MathConstants<float>::twoPi - 0.55f, true);
    auto p = stroked (arc);
    const float end = juce::MathConstants<float>::twoPi - 0.55f;
    // The arc's end point in JUCE's arc convention: x grows with sin and y shrinks with cos.
    const juce::Point<float> tip (c.x + r * std::sin (end), c.y - r * std::cos (end));
    // The tip is nudged up-left from the arc's end. The angle pi + 0.35 gives the direction
    // (-0.94, -0.34), pointing left and slightly up.
    addArrowHead (p, tip + juce::Point<float> (-0.07f, -0.04f), juce::MathConstants<float>::pi + 0.35f, 0.2f);
    return p;
}

// "↶" (or mirrored "↷"): an arch over the top, the arrow at its left end pointing down.
juce::Path archArrow (bool clockwise)
{
    juce::Path arc;
    // An elliptical arch (0.3 wide, 0.27 tall in radius) from just above 9 o'clock over the top to
    // 3 o'clock. Its left end sits near x 0.2, above the down-pointing arrow tip at (0.2, 0.82).
    arc.addCentredArc (0.5f, 0.62f, 0.3f, 0.27f, 0.0f, -juce::MathConstants<float>::halfPi + 0.08f,
                       juce::MathConstants<float>::halfPi, true);
    auto p = stroked (arc);
    addArrowHead (p, { 0.2f, 0.82f }, juce::MathConstants<float>::halfPi, 0.22f);
    if (clockwise)
        p.applyTransform (juce::AffineTransform::scale (-1.0f, 1.0f).translated (1.0f, 0.0f));
    return p;
}

juce::Path threeBars()
{
    juce::Path p;
    for (int i = 0; i < 3; ++i)
        p.addRoundedRectangle (0.12f, 0.28f + 0.21f * (float) i, 0.76f, 0.09f, 0.02f);
    return p;
}

juce::Path triangle (bool down)
{
    juce::Path p;
    // Both triangles span x 0.12 to 0.68 around x 0.4, fitting the 0.8 advance their cases set.
    if (down)
        p.addTriangle (0.12f, 0.42f, 0.68f, 0.42f, 0.4f, 0.74f);
    else
        p.addTriangle (0.12f, 0.74f, 0.68f, 0.74f, 0.4f, 0.42f);
    return p;
}

juce::Path star()
{
    juce::Path p;
    // Five points, with inner radius 0.16 and outer radius 0.4.
    p.addStar ({ 0.5f, 0.56f }, 5, 0.16f, 0.4f, 0.0f);
    return p;
}

juce::Path magnifier()
{
    juce::Path line;
    line.addEllipse (0.16f, 0.26f, 0.46f, 0.46f);
    line.startNewSubPath (0.55f, 0.66f);
    line.lineTo (0.82f, 0.92f);
    // The ring and the handle are both stroked, so the icon is filled as outlines.
    return stroked (line);
}
} // namespace

juce::Path glyphPath (juce::juce_wchar c, float& advance)
{
    // Every icon case keeps an advance of 1 unless it overrides it; the default sets 0, which
    // callers read as having no drawn form.
    advance = 1.0f;
    switch (c)
    {
        case 0x27f2: return circleArrow();     // ⟲
        case 0x21b6: return archArrow (false); // ↶
        case 0x21b7: return archArrow (true);  // ↷
        case 0x2630: return threeBars();       // ☰
        case 0x25be: advance = 0.8f; return triangle (true);  // ▾
        case 0x25b4: advance = 0.8f; return triangle (false); // ▴
        case 0x2605: return star();            // ★
        case 0x2315: return magnifier();       // ⌕
        default: advance = 0.0f; return {};
    }
}

void drawGlyph (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour, const char* utf8Text,
                float height)
{
    g.setColour (colour);
    // Null is read as empty text. Empty text never enters the loop, so pen stays 0 and nothing is
    // drawn.
    const auto text = juce::String::fromUTF8 (utf8Text != nullptr ? utf8Text : "");
    juce::Path icons;
    float pen = 0.0f;
    for (auto c : text)
    {
        float advance = 0.0f;
        auto p = glyphPath (c, advance);
        // One non-icon character, a space included, sends the whole string to the font, and any
        // icon paths gathered so far are dropped.
        if (advance <= 0.0f)
        {
            // Not an icon: an embedded face draws it (with the toolkit's drawn symbols).
            ui::drawTextInBox (g, ui::font (ui::Face::barlowRegular, height, 0.0f), text, area, juce::Justification::centred, false);
            return;
        }
        // Each glyph is shifted right by the advances before it; for a down-triangle followed by a
        // star, the star starts at x 0.8.
        p.applyTransform (juce::AffineTransform::translation (pen, 0.0f));
        icons.addPath (p);
        pen += advance;
    }
    if (pen <= 0.0f)
        return;
    // A height-1 box per glyph, scaled to the text height and centred in the area.
    const float w = pen * height;
    // Unit coordinates are scaled to the text height, then offset so the run's box is centred. For
    // one glyph at height 16 in an area centred on (100, 20), w is 16 and the origin lands at (92,
    // 12).
    icons.applyTransform (juce::AffineTransform::scale (height).translated (area.getCentreX() - w * 0.5f,
                                                                            area.getCentreY() - height * 0.5f));
    g.fillPath (icons);
}
} // namespace tarvo::editor
