#include "ui/ScaledMenu.h"

#include "ui/Juce8Compat.h"
#include "ui/OverlayLayer.h"
#include "ui/TipRow.h"

namespace tarvo::ui
{
namespace
{
constexpr int menuWindowMargin = 24; // what the menu window keeps free of its parent area's height

// One row's size as the menu window asks the look for it: a tooltip row as the plain row it draws,
// a plain row by its text and right-hand text, a section header half as high and a quarter as
// wide again.
juce::Point<int> rowSize (const juce::PopupMenu::Item& item, juce::LookAndFeel& look)
{
    const juce::PopupMenu::Options options;
    juce::String text = item.text;
    if (auto* tipRow = dynamic_cast<TipRow*> (item.customComponent.get()))
        text = tipRow->shownItem().text;
    else if (item.shortcutKeyDescription.isNotEmpty())
        text << "   " << item.shortcutKeyDescription;

    int w = 0, h = 0;
    look.getIdealPopupMenuItemSizeWithOptions (text, item.isSeparator, -1, w, h, options);
    if (item.isSectionHeader)
        return { w + w / 4, h + h / 2 };
    return { w, h };
}

// The menu's rows as its window shows them: a separator that ends the menu is dropped.
std::vector<juce::Point<int>> rowSizes (const juce::PopupMenu& menu, juce::LookAndFeel& look)
{
    std::vector<juce::Point<int>> sizes;
    bool endsWithSeparator = false;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        sizes.push_back (rowSize (it.getItem(), look));
        endsWithSeparator = it.getItem().isSeparator;
    }
    if (endsWithSeparator)
        sizes.pop_back();
    return sizes;
}

int borderOf (juce::LookAndFeel& look) { return look.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options()); }
} // namespace

int oneColumnHeight (const juce::PopupMenu& menu, juce::LookAndFeel& look)
{
    int height = 2 * borderOf (look);
    for (const auto& size : rowSizes (menu, look))
        height += size.y;
    return height;
}

int oneColumnWidth (const juce::PopupMenu& menu, juce::LookAndFeel& look, int minimumWidth)
{
    int widest = 0;
    for (const auto& size : rowSizes (menu, look))
        widest = std::max (widest, size.x);
    return std::max (widest + 2 * borderOf (look), minimumWidth);
}

bool fitsInside (juce::Component& layer, int menuHeight, juce::LookAndFeel& look)
{
    auto area = layer.getScreenBounds().reduced (borderOf (look));
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (area))
        area = area.getIntersection (display->safeAreaInsets.subtractedFrom (display->totalArea));
    return menuHeight <= layer.getLocalArea (nullptr, area).getHeight() - menuWindowMargin;
}

void showScaledMenu (juce::PopupMenu menu, juce::LookAndFeel& look, juce::Component& anchor,
                     juce::PopupMenu::Options options, std::function<void (int)> done)
{
    compat::numberActionRows (menu);
    menu.setLookAndFeel (&look);

    // The anchor is the target component in every case: a menu on the desktop takes its scale from
    // it. An area given by the caller stays; default options hold an empty one at the mouse.
    auto area = options.getTargetScreenArea();
    if (area.isEmpty())
        area = anchor.getScreenBounds();
    options = options.withTargetComponent (&anchor).withMaximumNumColumns (1);

    auto& layer = overlayLayerOf (anchor);
    const bool inside = &layer != &anchor && fitsInside (layer, oneColumnHeight (menu, look), look);
    if (! inside)
    {
        // The desktop window starts at the target's left edge; one that would hang past the
        // editor's right edge is moved left to end there.
        const auto scale = juce::Component::getApproximateScaleFactorForComponent (&anchor);
        const int width = juce::roundToInt (scale * (float) oneColumnWidth (menu, look, options.getMinimumWidth()));
        const auto editorArea = layer.getScreenBounds();
        if (area.getX() + width > editorArea.getRight())
            area.setX (std::max (editorArea.getX(), editorArea.getRight() - width));
    }
    options = options.withTargetScreenArea (area).withParentComponent (inside ? &layer : nullptr);
    menu.showMenuAsync (options, std::move (done));
}
} // namespace tarvo::ui
