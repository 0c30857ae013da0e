/*
 * Draws and measures one line of text in which a few characters become paths when the font has no
 * glyph for them. walkLine splits a string into runs the font draws and single symbols.
 * textLineWidth and drawTextLine both go through it, so the measured width equals the advance the
 * drawing uses. drawTextInBox and drawSingleLine place the line from that measured width, and
 * drawTextInBox hands any text without a drawn symbol straight to Graphics::drawText. Each symbol
 * is rebuilt from the font's ascent on every call, so its size follows the font.
 */
#include "ui/TextLine.h"

#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr juce::juce_wchar middleDot = 0x00b7;
constexpr juce::juce_wchar smallRightTriangle = 0x25b8;
constexpr juce::juce_wchar infinity = 0x221e;
constexpr juce::juce_wchar smallDownTriangle = 0x25be; // the ADVANCED key's open / closed mark
constexpr juce::juce_wchar smallUpTriangle = 0x25b4;
constexpr juce::juce_wchar searchMark = 0x2315; // the preset browser's search field
constexpr juce::juce_wchar trigram = 0x2630;    // the main menu's three bars, named in hints
constexpr juce::juce_wchar rightArrow = 0x2192;
constexpr juce::juce_wchar rightArrowToBar = 0x21e5; // the Tab key's mark before a tag suggestion

// Symbols are sized by the font's ascent a; their middle sits at a third of a above the baseline,
// about the middle of the lower-case letters.
SymbolGlyph triangle (float a)
{
    SymbolGlyph glyph;
    // Example with ascent 10: the corners are (1, -6.2), (5.6, -3.6) and (1, -1), so the point
    // faces right 3.6 above the baseline and the pen moves on 6.6.
    glyph.outline.addTriangle (0.1f * a, -0.62f * a, 0.56f * a, -0.36f * a, 0.1f * a, -0.1f * a);
    glyph.advance = 0.66f * a;
    return glyph;
}

SymbolGlyph verticalTriangle (float a, bool down)
{
    SymbolGlyph glyph;
    // Both triangles share the band from 0.14a to 0.58a above the baseline; down puts the flat
    // edge on top and the point below, up the reverse.
    const float top = -0.58f * a, bottom = -0.14f * a;
    if (down)
        glyph.outline.addTriangle (0.08f * a, top, 0.62f * a, top, 0.35f * a, bottom);
    else
        glyph.outline.addTriangle (0.08f * a, bottom, 0.62f * a, bottom, 0.35f * a, top);
    glyph.advance = 0.7f * a;
    return glyph;
}

SymbolGlyph lemniscate (float a)
{
    // Bernoulli's lemniscate, x = cos t / (1 + sin² t) and y = sin t cos t / (1 + sin² t), scaled
    // by halfWidth and stretched 1.2 times vertically; it spans 0.08a to 0.84a across and is
    // centred 0.34a above the baseline.
    const auto centreX = 0.46f * a, centreY = -0.34f * a, halfWidth = 0.38f * a;
    juce::Path curve;
    constexpr int steps = 72;
    // There are 73 points, and the last one (t = 2π) lands back on the first, so closeSubPath adds
    // no visible segment.
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = juce::MathConstants<float>::twoPi * (float) i / (float) steps;
        const auto d = 1.0f + std::sin (t) * std::sin (t);
        const juce::Point<float> p (centreX + halfWidth * std::cos (t) / d,
                                    centreY + 1.2f * halfWidth * std::sin (t) * std::cos (t) / d);
        if (i == 0)
            curve.startNewSubPath (p);
        else
            curve.lineTo (p);
    }
    curve.closeSubPath();
    SymbolGlyph glyph;
    juce::PathStrokeType (0.085f * a).createStrokedPath (glyph.outline, curve);
    glyph.advance = 0.92f * a;
    return glyph;
}

// A shaft with an open arrowhead running into an upright bar, in strokes of the text's weight.
SymbolGlyph tabArrow (float a)
{
    const float mid = -0.36f * a, left = 0.08f * a, tip = 0.74f * a, head = 0.22f * a;
    juce::Path strokes;
    strokes.startNewSubPath (left, mid);
    strokes.lineTo (tip, mid);
    // Two strokes meeting at the shaft's tip make the open head; mitered joins keep its point
    // sharp.
    strokes.startNewSubPath (tip - head, mid - head);
    strokes.lineTo (tip, mid);
    strokes.lineTo (tip - head, mid + head);
    // The bar stands 0.1a past the tip and reaches 0.3a above and below the shaft.
    strokes.startNewSubPath (tip + 0.1f * a, mid - 0.3f * a);
    strokes.lineTo (tip + 0.1f * a, mid + 0.3f * a);
    SymbolGlyph glyph;
    juce::PathStrokeType (0.09f * a, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (glyph.outline, strokes);
    glyph.advance = 0.98f * a;
    return glyph;
}

SymbolGlyph dot (float a)
{
    SymbolGlyph glyph;
    // A circle 0.16a across whose centre is 0.36a above the baseline, level with the other
    // symbols' middles.
    glyph.outline.addEllipse (0.07f * a, -0.44f * a, 0.16f * a, 0.16f * a);
    glyph.advance = 0.3f * a;
    return glyph;
}

// A ring with a short handle down to the left, a magnifying glass.
SymbolGlyph magnifier (float a)
{
    const auto centreX = 0.6f * a, centreY = -0.5f * a, radius = 0.25f * a;
    juce::Path ring;
    ring.addEllipse (centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius);
    SymbolGlyph glyph;
    juce::PathStrokeType (0.1f * a).createStrokedPath (glyph.outline, ring);
    juce::Path handle;
    // The handle starts on the ring's lower-left point (y grows downwards) and runs down-left to
    // near the baseline. It is stroked thicker than the ring and given round caps.
    const auto start = juce::Point<float> (centreX, centreY) + juce::Point<float> (-0.7071f, 0.7071f) * radius;
    handle.startNewSubPath (start);
    handle.lineTo (0.12f * a, -0.06f * a);
    juce::Path handleOutline;
    juce::PathStrokeType (0.13f * a, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (handleOutline, handle);
    glyph.outline.addPath (handleOutline);
    glyph.advance = 0.95f * a;
    return glyph;
}

SymbolGlyph threeBars (float a)
{
    SymbolGlyph glyph;
    const float thickness = 0.1f * a;
    // The bars are 0.1a thick with their tops 0.25a apart; the lowest ends 0.06a above the
    // baseline.
    for (const float y : { -0.66f, -0.41f, -0.16f })
        glyph.outline.addRectangle (0.08f * a, y * a, 0.64f * a, thickness);
    glyph.advance = 0.8f * a;
    return glyph;
}

SymbolGlyph arrow (float a)
{
    juce::Path lines;
    const float y = -0.36f * a;
    lines.startNewSubPath (0.08f * a, y);
    lines.lineTo (0.76f * a, y);
    lines.startNewSubPath (0.52f * a, y - 0.22f * a);
    lines.lineTo (0.78f * a, y);
    lines.lineTo (0.52f * a, y + 0.22f * a);
    SymbolGlyph glyph;
    juce::PathStrokeType (0.09f * a, juce::PathStrokeType::mitered, juce::PathStrokeType::square)
        .createStrokedPath (glyph.outline, lines);
    glyph.advance = 0.9f * a;
    return glyph;
}

// Characters the font draws itself up to the next one it must leave to a symbol path.
bool drawnAsSymbol (const juce::Font& font, juce::juce_wchar c)
{
    // A character becomes a path only when compat::hasGlyphFallback is false, the font lacks the
    // glyph and a drawn form exists; in every other case the font draws it.
    return ! compat::hasGlyphFallback && ! fontHasGlyph (font, c) && symbolGlyph (c, font).has_value();
}

// Calls run (text piece) for each stretch of plain text and symbol (glyph) for each drawn symbol.
template <typename Run, typename Symbol>
void walkLine (const juce::Font& font, const juce::String& text, Run&& run, Symbol&& symbol)
{
    // start marks the first character of the pending plain run. Each drawn symbol flushes that
    // run, emits itself and moves start past itself.
    auto start = text.getCharPointer();
    for (auto p = start; ! p.isEmpty();)
    {
        const auto here = p;
        const auto c = p.getAndAdvance();
        if (! drawnAsSymbol (font, c))
            continue;
        // A symbol at the very start of the line, or right after another symbol, produces no empty
        // run.
        if (here != start)
            run (juce::String (start, here));
        symbol (*symbolGlyph (c, font));
        start = p;
    }
    // Text with no drawn symbol ends here as a single run of the whole string; empty text calls
    // neither callback.
    if (! start.isEmpty())
        run (juce::String (start));
}

// The extra tracking the font's kerning factor gives per character; it is added after each symbol
// as it would be after a letter.
float extraSpacing (const juce::Font& font) { return font.getExtraKerningFactor() * font.getHeight(); }
} // namespace

std::optional<SymbolGlyph> symbolGlyph (juce::juce_wchar c, const juce::Font& font)
{
    // Every form is scaled from the ascent alone, so a taller font gives a proportionally larger
    // symbol. Characters outside this switch get nothing and are always left to the font.
    const auto a = font.getAscent();
    switch (c)
    {
        case smallRightTriangle: return triangle (a);
        case infinity: return lemniscate (a);
        case smallDownTriangle: return verticalTriangle (a, true);
        case smallUpTriangle: return verticalTriangle (a, false);
        case middleDot: return dot (a);
        case searchMark: return magnifier (a);
        case trigram: return threeBars (a);
        case rightArrow: return arrow (a);
        case rightArrowToBar: return tabArrow (a);
        default: return std::nullopt;
    }
}

float textLineWidth (const juce::Font& font, const juce::String& text)
{
    float width = 0.0f;
    // Plain runs are measured with compat::stringWidth and each symbol by its advance plus extra
    // spacing, the same steps drawTextLine takes to move its pen.
    walkLine (font, text,
              [&] (const juce::String& piece) { width += compat::stringWidth (font, piece); },
              [&] (const SymbolGlyph& glyph) { width += glyph.advance + extraSpacing (font); });
    return width;
}

void drawTextLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x,
                   float baseline)
{
    auto pen = x;
    walkLine (font, text,
              [&] (const juce::String& piece) {
                  juce::GlyphArrangement glyphs;
                  // Each run is laid out at the current pen position in the given font and drawn
                  // in the context's current colour.
                  glyphs.addLineOfText (font, piece, pen, baseline);
                  glyphs.draw (g);
                  pen += compat::stringWidth (font, piece);
              },
              [&] (const SymbolGlyph& glyph) {
                  // Outlines are built with the pen at the origin on the baseline, so a single
                  // translation places them.
                  g.fillPath (glyph.outline, juce::AffineTransform::translation (pen, baseline));
                  pen += glyph.advance + extraSpacing (font);
              });
}

namespace
{
bool hasDrawnSymbol (const juce::Font& font, const juce::String& text)
{
    // Returns at the first drawn symbol it finds; this decides whether the plain
    // Graphics::drawText path can be taken.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (drawnAsSymbol (font, p.getAndAdvance()))
            return true;
    return false;
}

// text cut at the end and followed by "..." so that it fits width (just "..." when nothing fits).
juce::String shortened (const juce::Font& font, const juce::String& text, float width)
{
    const juce::String ellipsis ("...");
    // Tries each prefix from one character shorter down to one character, longest first, and trims
    // trailing spaces before adding the dots. Example: "ABCDE" tries "ABCD...", "ABC...", "AB..."
    // and "A...", then falls back to "...". Text of one character or none skips the loop.
    for (auto length = text.length() - 1; length > 0; --length)
    {
        const auto candidate = text.substring (0, length).trimEnd() + ellipsis;
        if (textLineWidth (font, candidate) <= width)
            return candidate;
    }
    return ellipsis;
}

float penStart (float x, float width, juce::Justification justification)
{
    // Centring is tested first, so a justification that carries both the centred and the right
    // flag centres the line.
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        return x - 0.5f * width;
    if (justification.testFlags (juce::Justification::right))
        return x - width;
    return x;
}
} // namespace

void drawTextInBox (juce::Graphics& g, const juce::Font& font, const juce::String& text,
                    juce::Rectangle<float> box, juce::Justification justification, bool useEllipsis)
{
    // Without a drawn symbol, Graphics::drawText does the whole job, including its own layout and
    // ellipsis.
    if (! hasDrawnSymbol (font, text))
    {
        g.setFont (font);
        g.drawText (text, box, justification, useEllipsis);
        return;
    }
    auto line = text;
    // The line is shortened before it is measured, so width is that of the line actually drawn.
    if (useEllipsis && textLineWidth (font, line) > box.getWidth())
        line = shortened (font, line, box.getWidth());
    const auto width = textLineWidth (font, line);

    // The anchor is the box's centre, right edge or left edge; penStart then steps back by half,
    // all or none of the width.
    const auto anchorX = justification.testFlags (juce::Justification::horizontallyCentred) ? box.getCentreX()
                         : justification.testFlags (juce::Justification::right)            ? box.getRight()
                                                                                             : box.getX();
    const auto x = penStart (anchorX, width, justification);

    // The line's height is ascent plus descent. Example: for a box from y 0 to 20 with ascent 9
    // and descent 3, the height is 12, top is 4 when vertically centred, and the baseline is 13.
    const auto lineHeight = font.getAscent() + font.getDescent();
    float top = box.getY();
    if (justification.testFlags (juce::Justification::verticallyCentred))
        top = box.getCentreY() - 0.5f * lineHeight;
    else if (justification.testFlags (juce::Justification::bottom))
        top = box.getBottom() - lineHeight;

    // The clip to the box is undone when saved goes out of scope, so callers keep their own clip
    // region.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (box.getSmallestIntegerContainer());
    drawTextLine (g, font, line, x, top + font.getAscent());
}

void drawSingleLine (juce::Graphics& g, const juce::Font& font, const juce::String& text, float x,
                     float baseline, juce::Justification justification)
{
    // The width is measured first so that right-aligned and centred lines can start left of x.
    drawTextLine (g, font, text, penStart (x, textLineWidth (font, text), justification), baseline);
}
} // namespace tarvo::ui
