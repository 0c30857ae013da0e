// The popup-menu look: a menu's background and rows in every state, painted through the look and
// feel as the menu window does, and the same rows as tooltip rows.
#include "tools/gallery/GalleryPage.h"

#include "ui/MenuLook.h"
#include "ui/Palette.h"
#include "ui/TipRow.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
// The half-alpha text colour is the row text colour with its alpha set to 0x80 out of 0xff.
const juce::Colour halfAlphaText { ui::colours::text::row.withAlpha ((juce::uint8) 0x80) };

juce::PopupMenu::Item row (const juce::String& text, bool enabled = true, bool ticked = false,
                           const juce::String& shortcut = {})
{
    juce::PopupMenu::Item item (text);
    // Every row shares ID 1. Rows here are only drawn, never chosen.
    item.itemID = 1;
    item.isEnabled = enabled;
    item.isTicked = ticked;
    item.shortcutKeyDescription = shortcut;
    return item;
}

juce::PopupMenu::Item withSubMenu (juce::PopupMenu::Item item)
{
    juce::PopupMenu sub;
    // The inner menu's single item has ID 2, and it exists only so that the row carries a
    // sub-menu.
    sub.addItem (2, "inner");
    item.subMenu = std::make_unique<juce::PopupMenu> (std::move (sub));
    return item;
}

juce::PopupMenu::Item separator()
{
    juce::PopupMenu::Item item;
    item.isSeparator = true;
    return item;
}

// A menu of the rows, as the menu window lays them out: border, rows of their ideal heights.
void paintMenu (juce::Graphics& g, ui::A1MenuLookAndFeel& look, float x, float y, float width,
                const std::vector<std::pair<juce::PopupMenu::Item, bool>>& rows)
{
    // Default options are used for the border, the sizes and the painting alike, so measurement
    // and drawing agree.
    const juce::PopupMenu::Options options;
    const auto border = look.getPopupMenuBorderSizeWithOptions (options);
    // The height is the border top and bottom plus each row's ideal height. It is summed in a
    // first pass so the background can be painted before any row.
    int height = 2 * border;
    for (const auto& r : rows)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSizeWithOptions (r.first.text, r.first.isSeparator, 0, w, h, options);
        height += h;
    }
    juce::Graphics::ScopedSaveState saved (g);
    // The float origin is truncated to whole pixels.
    g.setOrigin (juce::Point<float> (x, y).toInt());
    look.drawPopupMenuBackgroundWithOptions (g, (int) width, height, options);
    // In the second pass each row is measured again and stacked downward from the top border, each
    // taking its own ideal height.
    int top = border;
    for (const auto& [item, highlighted] : rows)
    {
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, 0, w, h, options);
        look.drawPopupMenuItemWithOptions (g, { 0, top, (int) width, h }, highlighted, item, options);
        top += h;
    }
}
} // namespace

TARVO_GALLERY_PAGE (menu_look, "menu-look", 520, 250)
{
    paintBackground (g, 520, 250);
    ui::A1MenuLookAndFeel look;
    const juce::PopupMenu::Options options;
    // The header sits at y 6 and is 16 px high, and the menu starts just below it at y 24.
    look.drawPopupMenuSectionHeaderWithOptions (g, { 10, 6, 230, 16 }, "Section header", options);
    paintMenu (g, look, 10.0f, 24.0f, 230.0f,
               { { row ("Plain row"), false },
                 { row ("Highlighted row"), true },
                 { row ("Ticked row", true, true), false },
                 { row ("Ticked and highlighted", true, true), true },
                 { row ("Disabled, highlighted", false), true },
                 { separator(), false },
                 { row ("Switch on", true, false, "ON"), false },
                 { row ("Switch off", true, false, "OFF"), false },
                 { withSubMenu (row ("Sub-menu")), false },
                 { withSubMenu (row ("Sub-menu with text", true, false, "ON")), true } });

    ui::paintMenuBackground (g, { 270.0f, 24.0f, 230.0f, 90.0f });
    caption (g, "paintMenuBackground 230 x 90", 280.0f, 120.0f);
    ui::drawMenuText (g, "Half-alpha text, shortened when too long for its box", { 280.0f, 140.0f, 200.0f, 20.0f },
                      juce::Justification::centredLeft, halfAlphaText, 11.5f);
}

TARVO_GALLERY_PAGE (menu_tip_rows, "menu-tip-rows", 260, 100)
{
    paintBackground (g, 260, 100);
    ui::A1MenuLookAndFeel look;
    ui::paintMenuBackground (g, { 10.0f, 10.0f, 240.0f, 80.0f });
    const juce::PopupMenu::Item items[] = { row ("Tooltip row"), row ("Ticked tooltip row", true, true, "ON"),
                                            row ("Disabled tooltip row", false) };
    int y = 20;
    for (const auto& item : items)
    {
        // makeTipItem returns an item whose custom component is the tip row, and the cast assumes
        // that component is a TipRow.
        auto withTip = ui::makeTipItem (item, "A tooltip");
        auto* tipRow = dynamic_cast<ui::TipRow*> (withTip.customComponent.get());
        // The look is set only for measuring and painting. It is cleared again before the item and
        // its row go out of scope at the end of the iteration, while look itself lives on past the
        // loop.
        tipRow->setLookAndFeel (&look);
        int w = 0, h = 0;
        tipRow->getIdealSize (w, h);
        tarvo::gallery::paintComponent (g, *tipRow, { 10, y, 240, h });
        tipRow->setLookAndFeel (nullptr);
        // The rows stack downward from y 20, each taking its own ideal height.
        y += h;
    }
}
