/*
 * Paints popup menus in one look. The free functions draw the translucent glass panel, the
 * two-line separators, the row backgrounds and the letter-spaced upper-case text with its dark
 * under-copy. A1MenuLookAndFeel routes JUCE's popup-menu callbacks to those functions. JUCE first
 * asks getIdealPopupMenuItemSizeWithOptions for each row's size, measured in the same font that
 * rows are drawn in. It then calls the background painter once per window and the item or header
 * painter once per row. The constructor's colour IDs cover the parts of a menu that JUCE paints
 * itself.
 */
#include "ui/MenuLook.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
// Shared by drawMenuText and getPopupMenuFont, so a row's measured width matches the width drawn.
constexpr float menuTracking = 0.12f;
constexpr float rowTextSize = 11.5f;
constexpr float rightTextSize = 10.0f;
constexpr float sectionTextSize = 9.0f;
constexpr float textInset = 9.0f;
// For text at full alpha, the under-copy gets 0.55 x 255 = 140.25, rounded to 140 of 255.
constexpr float underCopyAlpha = 0.55f; // of the text colour's alpha

const juce::Colour rowText { colours::text::row };
const juce::Colour tickedText { colours::amber::chosen };
const juce::Colour disabledText { colours::text::caption.withAlpha ((juce::uint8) 0x66) };
const juce::Colour highlight { 0x0dffffff };
const juce::Colour sectionText { colours::text::caption };
const juce::Colour rightText { colours::text::caption.withAlpha ((juce::uint8) 0x8c) };
const juce::Colour rightTextOn { colours::amber::ink };

// The menu's glass: gradient top to bottom, scan lines, the sheen from the top-left corner, the
// light along its top and its two rims; the flat colour JUCE's own parts of a menu use.
const juce::Colour menuTop { 0xd94a5660 };
const juce::Colour menuBottom { 0xe6333d45 };
const juce::Colour scanLine { 0x06ffffff };
const juce::Colour sheenStart { 0x14ffffff };
const juce::Colour sheenMiddle { 0x05ffffff };
const juce::Colour topEdgeLight { 0x54ffffff };
const juce::Colour outerRim { 0xff0a0c0d };
const juce::Colour innerRim { 0x21ffffff };
// Given to JUCE as backgroundColourId in the constructor; the panel painting itself uses menuTop
// and menuBottom.
const juce::Colour menuBackground { 0xe63a4650 };

// The separator's dark and light line.
const juce::Colour separatorShade { 0x87000000 };
const juce::Colour separatorLight { 0x12ffffff };

// r moved in by inset at the left and the right, width and height kept at 0 or above.
juce::Rectangle<float> insetRow (juce::Rectangle<float> r, float inset)
{
    // The jmax keeps the box from inverting. A 12 px row with inset 9 would be 12 - 18 = -6 wide;
    // it becomes 0 instead, so nothing is drawn.
    return { r.getX() + inset, r.getY(), juce::jmax (0.0f, r.getWidth() - 2.0f * inset),
             juce::jmax (0.0f, r.getHeight()) };
}

juce::Rectangle<float> shrunk (juce::Rectangle<float> r, float n)
{
    // Moves all four sides in by n. With n = 0.5 and n = 1.5, the 1 px rims stroked along these
    // rectangles fall on pixel centres and each fills exactly one pixel line.
    return { r.getX() + n, r.getY() + n, juce::jmax (0.0f, r.getWidth() - 2.0f * n),
             juce::jmax (0.0f, r.getHeight() - 2.0f * n) };
}

void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour)
{
    juce::Path path;
    path.addRoundedRectangle (r, corner);
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.0f));
}

void paintSeparator (juce::Graphics& g, juce::Rectangle<float> r)
{
    // Flooring puts the pair on whole pixel rows. A 9 px separator at y = 40 has its middle at
    // 44.5, so the dark line is drawn at row 44 and the light line at row 45.
    const auto yy = std::floor (r.getY() + 0.5f * r.getHeight());
    g.setColour (separatorShade);
    g.fillRect (r.getX() + 6.0f, yy, r.getWidth() - 12.0f, 1.0f);
    g.setColour (separatorLight);
    g.fillRect (r.getX() + 6.0f, yy + 1.0f, r.getWidth() - 12.0f, 1.0f);
}

void paintRowBackground (juce::Graphics& g, juce::Rectangle<float> r, bool ticked, bool highlighted, bool enabled)
{
    // Ticked wins over highlighted. A ticked row gets the shaded fill plus a 2 px amber bar at its
    // left edge. A disabled row never lights up under the mouse.
    if (ticked)
    {
        g.setColour (colours::shadow::chosenRow);
        g.fillRect (r);
        g.setColour (colours::amber::light); // the amber tick bar
        g.fillRect (r.getX(), r.getY(), 2.0f, r.getHeight());
    }
    else if (highlighted && enabled)
    {
        g.setColour (highlight);
        g.fillRect (r);
    }
}

// The right-hand column: shortcut or state text, and the sub-menu arrow.
juce::String rightHandText (const juce::PopupMenu::Item& item)
{
    // Starts from the shortcut text. A sub-menu appends the arrow after a space, or uses the arrow
    // alone when there is no shortcut.
    auto s = item.shortcutKeyDescription;
    if (item.subMenu != nullptr)
        s = s.isEmpty() ? juce::String::fromUTF8 ("\xe2\x96\xb8") : s + juce::String::fromUTF8 (" \xe2\x96\xb8");
    return s;
}
} // namespace

void paintMenuBackground (juce::Graphics& g, juce::Rectangle<float> r)
{
    {
        // The fills are clipped to the rounded shape shrunk by 1 px, so they stay inside the rims.
        // The rims are stroked after this state is restored, so they are not clipped.
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addRoundedRectangle (shrunk (r, 1.0f), 6.0f);
        g.reduceClipRegion (clip);

        // Both x coordinates are 0, so the colour changes only from top to bottom.
        g.setGradientFill (juce::ColourGradient (menuTop, 0.0f, r.getY(), menuBottom,
                                                 0.0f, r.getBottom(), false));
        g.fillRect (r);

        // Scan lines on every other pixel row.
        g.setColour (scanLine);
        // Starts one row below the top and steps by 2. For a menu at y = 0 that is 6 px high, the
        // lines fall on rows 1, 3 and 5.
        for (auto yy = r.getY() + 1.0f; yy < r.getBottom(); yy += 2.0f)
            g.fillRect (r.getX(), yy, r.getWidth(), 1.0f);

        // Sheen from the top-left corner.
        juce::ColourGradient sheen (sheenStart, r.getX(), r.getY(), juce::Colours::transparentWhite,
                                    r.getX() + 0.4f * r.getWidth(), r.getY() + 0.28f * r.getWidth(), false);
        // The gradient's end point uses the width for both offsets, so its slant depends only on
        // the width. On a 200 px wide menu at the origin, it fades from (0, 0) to (80, 56), with a
        // faint middle stop at 55 % of the way.
        sheen.addColour (0.55, sheenMiddle);
        g.setGradientFill (sheen);
        g.fillRect (r);

        g.setColour (topEdgeLight);
        // A 1 px line on the second row, 4 px in from each side, so it stays inside the rounded
        // corners.
        g.fillRect (r.getX() + 4.0f, r.getY() + 1.0f, r.getWidth() - 8.0f, 1.0f);
    }
    // The two rims are concentric: the outer one is 0.5 px in with corner 6.5, the inner one 1 px
    // further in with corner 5.5.
    strokeRounded (g, shrunk (r, 0.5f), 6.5f, outerRim);
    strokeRounded (g, shrunk (r, 1.5f), 5.5f, innerRim);
}

void drawMenuText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r,
                   juce::Justification justification, juce::Colour colour, float size)
{
    // Upper-casing happens here, and getIdealPopupMenuItemSizeWithOptions measures the upper-cased
    // text as well, so the size reserved fits what is drawn.
    const auto upper = text.toUpperCase();
    const auto f = font (Face::barlowCondensedBold, size, menuTracking);
    const auto underAlpha = juce::jlimit (0.0f, 1.0f, colour.getFloatAlpha() * underCopyAlpha);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) juce::roundToInt (underAlpha * 255.0f)));
    // The under-copy is drawn first, 1 px higher, so the coloured text lands on top of it.
    drawTextInBox (g, f, upper, r.translated (0.0f, -1.0f), justification, true);
    g.setColour (colour);
    drawTextInBox (g, f, upper, r, justification, true);
}

A1MenuLookAndFeel::A1MenuLookAndFeel()
{
    // These IDs serve only the parts of a menu that JUCE paints itself; the overrides below use
    // the file's own colours.
    setColour (juce::PopupMenu::backgroundColourId, menuBackground);
    setColour (juce::PopupMenu::textColourId, rowText);
    setColour (juce::PopupMenu::highlightedTextColourId, tickedText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, highlight);
}

void A1MenuLookAndFeel::drawPopupMenuBackgroundWithOptions (juce::Graphics& g, int width, int height,
                                                            const juce::PopupMenu::Options&)
{
    paintMenuBackground (g, { 0.0f, 0.0f, (float) width, (float) height });
}

void A1MenuLookAndFeel::drawPopupMenuItemWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                      bool isHighlighted, const juce::PopupMenu::Item& item,
                                                      const juce::PopupMenu::Options&)
{
    const auto r = area.toFloat();
    // Separators return before the row background, so they never show a tick bar or a highlight.
    if (item.isSeparator)
    {
        paintSeparator (g, r);
        return;
    }
    paintRowBackground (g, r, item.isTicked, isHighlighted, item.isEnabled);

    // Disabled wins over ticked, and ticked wins over plain.
    const auto colour = ! item.isEnabled ? disabledText : item.isTicked ? tickedText : rowText;
    const auto textArea = insetRow (r, textInset);
    drawMenuText (g, item.text, textArea, juce::Justification::centredLeft, colour, rowTextSize);

    // The right-hand text shares the row's inset box, justified to the right. Text that is exactly
    // "ON" gets amber ink.
    const auto right = rightHandText (item);
    if (right.isNotEmpty())
        drawMenuText (g, right, textArea, juce::Justification::centredRight, right == "ON" ? rightTextOn : rightText,
                      rightTextSize);
}

void A1MenuLookAndFeel::drawPopupMenuSectionHeaderWithOptions (juce::Graphics& g, const juce::Rectangle<int>& area,
                                                               const juce::String& sectionName,
                                                               const juce::PopupMenu::Options&)
{
    // Headers use the same inset as rows, so headings line up with the row text.
    drawMenuText (g, sectionName, insetRow (area.toFloat(), textInset), juce::Justification::centredLeft,
                  sectionText, sectionTextSize);
}

juce::Font A1MenuLookAndFeel::getPopupMenuFont() { return font (Face::barlowCondensedBold, rowTextSize, menuTracking); }

void A1MenuLookAndFeel::getIdealPopupMenuItemSizeWithOptions (const juce::String& text, bool isSeparator, int,
                                                              int& idealWidth, int& idealHeight,
                                                              const juce::PopupMenu::Options&)
{
    if (isSeparator)
    {
        idealWidth = separatorWidth;
        idealHeight = separatorHeight;
        return;
    }
    // A row whose upper-cased text measures 60.4 px gets 60 + 90 = 150 px width and the fixed 21
    // px height.
    idealWidth = juce::roundToInt (textLineWidth (getPopupMenuFont(), text.toUpperCase())) + rowTextPadding;
    idealHeight = rowHeight;
}

int A1MenuLookAndFeel::getPopupMenuBorderSizeWithOptions (const juce::PopupMenu::Options&) { return borderSize; }

void A1MenuLookAndFeel::preparePopupMenuWindow (juce::Component& window)
{
    // Only a menu window that has a parent component becomes see-through; a window with no parent
    // keeps the opacity the framework set.
    if (window.getParentComponent() != nullptr)
        window.setOpaque (false);
}
} // namespace tarvo::ui
