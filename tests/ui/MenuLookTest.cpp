// The popup-menu look: row sizes from the menu font, row backgrounds and text colours in every
// state, the background panel, tooltip rows and the click catcher.
#include "tests/support/EventWait.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/Dismisser.h"
#include "ui/Fonts.h"
#include "ui/Juce8Compat.h"
#include "ui/MenuLook.h"
#include "ui/TipRow.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::ui::pixelNear;
using test::ui::renderPainter;

namespace
{
using tarvo::test::ui::sameImage;
// Made at each use: Options' constructor reaches JUCE's desktop and X11 singletons, which a
// file-scope object would build before JUCE is initialised (and one of them would never be freed).
juce::PopupMenu::Options noOptions() { return {}; }

// Builds a menu row whose itemID is always 7, the result TipRowsInARealMenu expects back when its
// enabled row is pressed. Only the flags named in the arguments change from the Item defaults.
juce::PopupMenu::Item row (const juce::String& text, bool enabled = true, bool ticked = false,
                           const juce::String& shortcut = {}, bool subMenu = false)
{
    juce::PopupMenu::Item item (text);
    item.itemID = 7;
    item.isEnabled = enabled;
    item.isTicked = ticked;
    item.shortcutKeyDescription = shortcut;
    if (subMenu)
    {
        juce::PopupMenu inner;
        inner.addItem (8, "inner");
        // A non-null subMenu is what the look reads as a sub-menu row; the inner menu only has to
        // exist, so one item is enough.
        item.subMenu = std::make_unique<juce::PopupMenu> (std::move (inner));
    }
    return item;
}

// Every painted row is this wide; the arrow checks in RightHandTextAndSubMenuArrow measure their
// right inset from it.
constexpr int rowWidth = 220;

// Each call makes its own look, so no state carries over between rows. The canvas is 21 px high,
// the height the look reports for any text row, so the picture matches a row in a real menu.
juce::Image paintRow (const juce::PopupMenu::Item& item, bool highlighted)
{
    ui::A1MenuLookAndFeel look;
    return renderPainter (rowWidth, 21, [&] (juce::Graphics& g) {
        look.drawPopupMenuItemWithOptions (g, { 0, 0, rowWidth, 21 }, highlighted, item, noOptions());
    });
}

// How many pixels in the columns [x0, x1) are within tolerance of colour.
int pixelsNear (const juce::Image& image, int x0, int x1, juce::Colour colour, int tolerance = 6)
{
    // Scans every image row but only the half-open column range; x1 equal to x0 counts nothing.
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = x0; x < x1; ++x)
            if (pixelNear (image, x, y, colour, tolerance))
                ++count;
    return count;
}

} // namespace

TEST (MenuLook, ColoursFontAndSizes)
{
    ui::A1MenuLookAndFeel look;
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xe63a4650u);
    EXPECT_EQ (look.findColour (juce::PopupMenu::textColourId).getARGB(), 0xffe6e0ccu);
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xffffe2b4u);
    EXPECT_EQ (look.findColour (juce::PopupMenu::highlightedBackgroundColourId).getARGB(), 0x0dffffffu);
    EXPECT_EQ (look.getPopupMenuBorderSizeWithOptions (noOptions()), 10);

    const auto menuFont = ui::font (ui::Face::barlowCondensedBold, 11.5f, 0.12f);
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), menuFont.getHeight());
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr(), menuFont.getTypefacePtr());

    // For text rows the width is the upper-cased text's width in the menu font, rounded, plus 90.
    // If "UNDO" measured 40.4 px, w would be 40 + 90 = 130, and the height would be 21 whatever
    // standard height is passed.
    for (const auto* text : { "Undo", "Copy settings to B", "midi learn" })
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSizeWithOptions (text, false, 30, w, h, noOptions());
        EXPECT_EQ (w, juce::roundToInt (ui::compat::stringWidth (menuFont, juce::String (text).toUpperCase())) + 90) << text;
        EXPECT_EQ (h, 21) << text << ": the standard height is ignored";
    }
    int w = 0, h = 0;
    // A separator gets a fixed 50 by 9, whatever its text and the standard height.
    look.getIdealPopupMenuItemSizeWithOptions ("ignored", true, 30, w, h, noOptions());
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 9);
}

TEST (MenuLook, RowBackgroundsInEachState)
{
    const juce::Colour tickFill (0x38000000), tickBar (0xffffb25a), highlight (0x0dffffff);
    struct Case
    {
        juce::PopupMenu::Item item;
        bool highlighted;
        juce::Colour fill; // at (200, 1): right of the text, above it
        bool bar;
    };
    // A disabled row gets no highlight fill even when highlighted; a ticked row keeps the same
    // fill whether highlighted or not.
    const Case cases[] = {
        { row ("plain"), false, juce::Colours::transparentBlack, false },
        { row ("plain"), true, highlight, false },
        { row ("ticked", true, true), false, tickFill, true },
        { row ("ticked", true, true), true, tickFill, true },
        { row ("disabled", false), true, juce::Colours::transparentBlack, false },
    };
    for (const auto& c : cases)
    {
        const auto image = paintRow (c.item, c.highlighted);
        // Three probes per case: the fill right of and above the text, the tick bar in columns 0
        // and 1 at mid-height, and column 2, where the fill shows again.
        EXPECT_TRUE (pixelNear (image, 200, 1, c.fill, 2)) << c.item.text << " " << c.highlighted;
        EXPECT_EQ (pixelNear (image, 0, 10, tickBar, 2) && pixelNear (image, 1, 10, tickBar, 2), c.bar) << c.item.text;
        EXPECT_TRUE (pixelNear (image, 2, 10, c.fill, 2)) << "the bar is 2 px wide";
    }
}

TEST (MenuLook, RowTextColours)
{
    // Text runs from x 9; the pure text colour shows in the bottom rows of its stems (the
    // under-copy sits 1 px higher).
    struct Case
    {
        juce::PopupMenu::Item item;
        bool highlighted;
        juce::Colour text;
    };
    // Only a ticked, highlighted row takes the highlighted text colour; a plain highlighted row
    // keeps the normal text colour, and a disabled one uses a faded colour with alpha 0x66.
    const Case cases[] = {
        { row ("MIMI"), false, juce::Colour (0xffe6e0cc) },
        { row ("MIMI"), true, juce::Colour (0xffe6e0cc) },
        { row ("MIMI", true, true), true, juce::Colour (0xffffe2b4) },
        { row ("MIMI", false), true, juce::Colour (0x66c9c3b0) },
    };
    for (const auto& c : cases)
    {
        const auto image = paintRow (c.item, c.highlighted);
        // An unfilled row is painted over transparency, so its text pixels can be compared with
        // the text colour as it is.
        if (! c.item.isTicked && ! c.highlighted)
            EXPECT_GE (pixelsNear (image, 9, 80, c.text), 3) << c.item.text;
        else
        {
            // Over a row fill: compare with the colour composited over that fill.
            const auto fill = c.item.isTicked ? juce::Colour (0x38000000)
                                              : c.item.isEnabled ? juce::Colour (0x0dffffff) : juce::Colours::transparentBlack;
            // Three matching pixels in columns 9 to 79 are enough; anti-aliased edges and the
            // under-copy make most stroke pixels differ from the pure colour.
            EXPECT_GE (pixelsNear (image, 9, 80, fill.overlaidWith (c.text)), 3) << c.item.text;
        }
    }
}

TEST (MenuLook, RightHandTextAndSubMenuArrow)
{
    const juce::Colour warm (0xffffd9a0), quiet (0x8cc9c3b0);
    // The quiet colour's alpha is 0x8c = 140, so its under-copy is black at 0.55 × 140 = 77, which
    // is the alpha used here.
    const auto quietOverUnderCopy = juce::Colours::black.withAlpha ((juce::uint8) 77).overlaidWith (quiet);
    struct Case
    {
        juce::PopupMenu::Item item;
        bool warm, quiet;
    };
    // These cases expect a sub-menu row to show no warm text, even when its shortcut reads "ON";
    // its quiet pixels come from the arrow.
    const Case cases[] = {
        { row ("switch", true, false, "ON"), true, false },
        { row ("switch", true, false, "OFF"), false, true },
        { row ("more", true, false, {}, true), false, true },
        { row ("more", true, false, "ON", true), false, true },
    };
    for (const auto& c : cases)
    {
        const auto image = paintRow (c.item, false);
        // Inside the strokes the text lies over its under-copy (black at 0.55 of the text's alpha).
        EXPECT_EQ (pixelsNear (image, 150, rowWidth, warm, 8) >= 2, c.warm) << c.item.shortcutKeyDescription;
        EXPECT_EQ (pixelsNear (image, 150, rowWidth, quietOverUnderCopy, 8) >= 2, c.quiet) << c.item.shortcutKeyDescription;
    }
    // The arrow ends at the row's right inset (9 px).
    const auto arrow = paintRow (row ("more", true, false, {}, true), false);
    // The wide tolerance of 60 catches the arrow's anti-aliased edge pixels. Columns 195 to 210
    // must hold some of them, and columns 212 onward none; column 211 is left unchecked either
    // way.
    EXPECT_GT (pixelsNear (arrow, 195, rowWidth - 9, quiet, 60), 0);
    EXPECT_EQ (pixelsNear (arrow, rowWidth - 8, rowWidth, quiet, 60), 0);
}

TEST (MenuLook, SeparatorRow)
{
    ui::A1MenuLookAndFeel look;
    juce::PopupMenu::Item separator;
    separator.isSeparator = true;
    // The separator is drawn highlighted on purpose, to show that highlighting does not reach it.
    const auto image = renderPainter (100, 9, [&] (juce::Graphics& g) {
        look.drawPopupMenuItemWithOptions (g, { 0, 0, 100, 9 }, true, separator, noOptions());
    });
    // A dark line at y 4 with a faint light line just below it at y 5.
    EXPECT_TRUE (pixelNear (image, 50, 4, juce::Colour (0x87000000), 2));
    EXPECT_TRUE (pixelNear (image, 50, 5, juce::Colour (0x12ffffff), 2));
    EXPECT_TRUE (pixelNear (image, 50, 3, juce::Colours::transparentBlack, 0)) << "no highlight";
    EXPECT_TRUE (pixelNear (image, 5, 4, juce::Colours::transparentBlack, 0)) << "inset by 6";
}

TEST (MenuLook, MenuTextUnderCopyKeepsAlphaShare)
{
    // Colour alpha 0x80: the under-copy is black at 0.55 x 128 / 255 -> 70. Large text so that
    // whole pixels of the under-copy stand clear of the text above its top edge.
    const auto image = renderPainter (120, 30, [] (juce::Graphics& g) {
        ui::drawMenuText (g, "TEXT", { 4, 0, 110, 30 }, juce::Justification::centredLeft, juce::Colour (0x80ffffff), 20.0f);
    });
    // Keeps the largest alpha among near-black pixels only. The white text has a high red value,
    // so only the bare under-copy can set the maximum, expected near 70.
    int darkest = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto p = image.getPixelAt (x, y); p.getRed() < 8)
                darkest = std::max (darkest, (int) p.getAlpha());
    EXPECT_NEAR (darkest, 70, 3);
}

TEST (MenuLook, MenuTextIsUpperCaseAndShortenedToItsBox)
{
    const auto f = ui::font (ui::Face::barlowCondensedBold, 11.5f, 0.12f);
    const auto full = ui::compat::stringWidth (f, "A VERY LONG MENU ENTRY INDEED");
    const auto image = renderPainter (200, 20, [&] (juce::Graphics& g) {
        // The box is half the full text's width, so the text must be cut down. Every pixel from
        // one past the box's right edge to the canvas edge has to stay transparent.
        ui::drawMenuText (g, "a very long menu entry indeed", { 10, 0, full * 0.5f, 20 },
                          juce::Justification::centredLeft, juce::Colours::white, 11.5f);
    });
    for (int y = 0; y < 20; ++y)
        for (int x = (int) (10 + full * 0.5f) + 1; x < 200; ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;

    const auto lower = renderPainter (200, 20, [&] (juce::Graphics& g) {
        ui::drawMenuText (g, "menu", { 10, 0, 180, 20 }, juce::Justification::centredLeft, juce::Colours::white, 11.5f);
    });
    const auto upper = renderPainter (200, 20, [&] (juce::Graphics& g) {
        ui::drawMenuText (g, "MENU", { 10, 0, 180, 20 }, juce::Justification::centredLeft, juce::Colours::white, 11.5f);
    });
    // Identical pictures for "menu" and "MENU" show that the text is upper-cased before drawing.
    EXPECT_TRUE (sameImage (lower, upper));
}

TEST (MenuLook, BackgroundPanel)
{
    const auto image = renderPainter (200, 100, [] (juce::Graphics& g) { ui::paintMenuBackground (g, { 0, 0, 200, 100 }); });
    EXPECT_TRUE (pixelNear (image, 0, 50, juce::Colour (0xff0a0c0d), 3)) << "outer outline";
    // The corner pixel is mostly transparent, because the panel's corners are rounded.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 0x40) << "rounded corner";
    // Row 96 (no scan line, beyond the sheen): the body gradient 0xd94a5660 -> 0xe6333d45 at 96.5 %.
    EXPECT_TRUE (pixelNear (image, 100, 96, juce::Colour (0xe5343e46), 4));
    // Row 1: the top highlight over gradient, scan line and sheen: much lighter than the body.
    EXPECT_GT (image.getPixelAt (100, 1).getBrightness(), image.getPixelAt (100, 50).getBrightness() + 0.15f);
    // Scan lines on odd rows make them a shade lighter than the even rows next to them.
    EXPECT_GT (image.getPixelAt (150, 61).getBrightness(), image.getPixelAt (150, 60).getBrightness());
}

TEST (MenuLook, TipRowDrawsAndSizesLikeAPlainRow)
{
    ui::A1MenuLookAndFeel look;
    const auto plain = row ("Auto gain", true, true, "ON");
    // The tip item wraps the plain row in a TipRow held in customComponent. The item keeps the
    // plain row's itemID, and the TipRow holds the tooltip text.
    auto item = ui::makeTipItem (plain, "Sets the output level");
    auto* tipRow = dynamic_cast<ui::TipRow*> (item.customComponent.get());
    ASSERT_NE (tipRow, nullptr);
    EXPECT_EQ (tipRow->getTooltip(), "Sets the output level");
    // The copy the row shows has no custom component, so drawing it through the look cannot lead
    // back into the TipRow.
    EXPECT_EQ (tipRow->shownItem().customComponent, nullptr) << "the row does not hold itself";
    EXPECT_EQ (tipRow->shownItem().text, "Auto gain");
    EXPECT_EQ (item.itemID, 7);

    // The row asks its own look for its ideal size and its painting, so the menu look must be set
    // before getIdealSize and the render.
    tipRow->setLookAndFeel (&look);
    int w = 0, h = 0, plainW = 0, plainH = 0;
    tipRow->getIdealSize (w, h);
    // The plain size is asked with standard height -1; the equal widths show that the tip row
    // measures its text as the plain row would.
    look.getIdealPopupMenuItemSizeWithOptions ("Auto gain", false, -1, plainW, plainH, noOptions());
    EXPECT_EQ (w, plainW);
    EXPECT_EQ (h, 21);

    tipRow->setSize (rowWidth, 21);
    const auto drawn = test::ui::renderComponent (*tipRow);
    EXPECT_TRUE (sameImage (drawn, paintRow (plain, false)));
    // Clears the row's look before the local look goes out of scope.
    tipRow->setLookAndFeel (nullptr);
}

namespace
{
void pumpUntil (const std::function<bool()>& done)
{
    // Pumps the message loop in slices of 20 between checks, so the menu window can appear and its
    // callbacks can run.
    test::waitFor (done, [] { test::ui::pumpMessages (20); });
}

// Depth-first: each child is listed before the TipRows nested inside it, so the rows come out in
// the menu's order.
std::vector<ui::TipRow*> tipRowsIn (juce::Component& parent)
{
    std::vector<ui::TipRow*> rows;
    for (auto* child : parent.getChildren())
    {
        if (auto* r = dynamic_cast<ui::TipRow*> (child))
            rows.push_back (r);
        for (auto* r : tipRowsIn (*child))
            rows.push_back (r);
    }
    return rows;
}

bool invoke (ui::TipRow& row, juce::AccessibilityActionType action)
{
    // The menu's own item component around the row takes the keyboard and screen-reader actions.
    auto* handler = row.getParentComponent()->getAccessibilityHandler();
    return handler != nullptr && handler->getActions().invoke (action);
}
} // namespace

TEST (MenuLook, TipRowsInARealMenu)
{
    ui::A1MenuLookAndFeel look;
    juce::Component target;
    target.setSize (200, 40);
    test::ui::DesktopWindow window (target);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&look);
    menu.addItem (ui::makeTipItem (row ("Tip row"), "A tooltip"));
    auto disabled = row ("Disabled tip row", false);
    disabled.itemID = 9;
    menu.addItem (ui::makeTipItem (disabled, "Another tooltip"));
    int chosen = -1;
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&target),
                        [&] (int result) { chosen = result; });

    std::vector<ui::TipRow*> rows;
    // The menu window is whichever desktop component is not the target. Each pass rescans it, so
    // the loop ends only once both tip rows exist.
    pumpUntil ([&] {
        for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
            if (auto* c = juce::Desktop::getInstance().getComponent (i); c != &target)
                rows = tipRowsIn (*c);
        return rows.size() == 2;
    });
    ASSERT_EQ (rows.size(), 2u);
    for (auto* r : rows)
        EXPECT_EQ (r->getHeight(), 21) << "the row height of the look";

    // Highlighted through the menu itself: the enabled row shows the highlight, the disabled one not.
    const auto highlightShown = [&] (ui::TipRow& r) {
        EXPECT_TRUE (invoke (r, juce::AccessibilityActionType::focus));
        test::ui::runPostedMessages();
        return pixelNear (test::ui::renderComponent (r), r.getWidth() - 12, 1, juce::Colour (0x0dffffff), 2);
    };
    EXPECT_TRUE (highlightShown (*rows[0]));
    EXPECT_TRUE (rows[0]->isItemHighlighted());
    EXPECT_FALSE (highlightShown (*rows[1]));

    // Pressed: the row's own item is triggered, as a plain row's would be.
    EXPECT_TRUE (invoke (*rows[0], juce::AccessibilityActionType::press));
    // The result arrives asynchronously through the showMenuAsync callback, which sets chosen from
    // −1 to the pressed item's ID.
    pumpUntil ([&] { return chosen != -1; });
    EXPECT_EQ (chosen, 7);
}

TEST (Dismisser, ClickRunsOnClickOrIsSwallowed)
{
    ui::Dismisser dismisser;
    dismisser.setSize (100, 60);
    test::ui::DesktopWindow window (dismisser);
    int clicks = 0;
    // A click while onClick is unset must be harmless; the count of 1 below proves that only the
    // later click reached the handler.
    window.click ({ 50.0f, 30.0f }); // without onClick: nothing happens
    dismisser.onClick = [&] { ++clicks; };
    window.click ({ 10.0f, 10.0f });
    EXPECT_EQ (clicks, 1);
    const auto image = test::ui::renderComponent (dismisser);
    // The catcher paints nothing, so whatever lies under it stays visible.
    EXPECT_EQ (image.getPixelAt (50, 30).getAlpha(), 0) << "transparent";
}
