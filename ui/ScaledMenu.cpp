#include "ui/ScaledMenu.h"

#include "ui/Juce8Compat.h"
#include "ui/OverlayLayer.h"

namespace tarvo::ui
{
namespace
{
constexpr int menuWindowMargin = 24; // what the menu window keeps free of its parent area's height
}

int oneColumnHeight (const juce::PopupMenu& menu, juce::LookAndFeel& look)
{
    const juce::PopupMenu::Options options;
    int height = 0, trailingSeparator = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // Rows with a custom component (tooltip rows) measure as the plain rows they draw.
        const auto& item = it.getItem();
        int w = 0, h = 0;
        look.getIdealPopupMenuItemSizeWithOptions (item.text, item.isSeparator, -1, w, h, options);
        if (item.isSectionHeader)
            h += h / 2; // the menu window makes a section header half as high again as a row
        height += h;
        trailingSeparator = item.isSeparator ? h : 0;
    }
    // The menu window drops a separator that ends the menu.
    return height - trailingSeparator + 2 * look.getPopupMenuBorderSizeWithOptions (options);
}

bool fitsInside (juce::Component& layer, int menuHeight, juce::LookAndFeel& look)
{
    const int border = look.getPopupMenuBorderSizeWithOptions (juce::PopupMenu::Options());
    auto area = layer.getScreenBounds().reduced (border);
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (area))
        area = area.getIntersection (display->safeAreaInsets.subtractedFrom (display->totalArea));
    return menuHeight <= layer.getLocalArea (nullptr, area).getHeight() - menuWindowMargin;
}

void showScaledMenu (juce::PopupMenu menu, juce::LookAndFeel& look, juce::Component& anchor,
                     juce::PopupMenu::Options options, std::function<void (int)> done)
{
    compat::numberActionRows (menu);
    menu.setLookAndFeel (&look);

    // The anchor is the target component in every case: a menu on the desktop takes its scale from it.
    const auto area = options.getTargetScreenArea();
    options = options.withTargetComponent (&anchor).withMaximumNumColumns (1);
    if (area != juce::Rectangle<int>())
        options = options.withTargetScreenArea (area);

    auto& layer = overlayLayerOf (anchor);
    const bool inside = &layer != &anchor && fitsInside (layer, oneColumnHeight (menu, look), look);
    options = options.withParentComponent (inside ? &layer : nullptr);
    menu.showMenuAsync (options, std::move (done));
}
} // namespace tarvo::ui
