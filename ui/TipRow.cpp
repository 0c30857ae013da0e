/*
 * A popup-menu row that paints itself through the look-and-feel from its own copy of the item, so
 * it looks like a plain row. It shows a tooltip and passes pointer events on to the menu window.
 */
#include "ui/TipRow.h"

namespace tarvo::ui
{
TipRow::TipRow (const juce::PopupMenu::Item& shown)
    : juce::PopupMenu::CustomComponent (true), item (shown)
{
    item.customComponent = nullptr;
}

void TipRow::paint (juce::Graphics& g)
{
    // A disabled item is never drawn highlighted.
    getLookAndFeel().drawPopupMenuItemWithOptions (g, getLocalBounds(), isItemHighlighted() && item.isEnabled, item,
                                                   juce::PopupMenu::Options());
}

void TipRow::getIdealSize (int& width, int& height)
{
    // Sized as a non-separator item of the look-and-feel's default height, from the item's text
    // alone.
    getLookAndFeel().getIdealPopupMenuItemSizeWithOptions (item.text, false, -1, width, height,
                                                           juce::PopupMenu::Options());
}

void TipRow::toMenuWindow (const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&))
{
    // The menu window is the parent of the item row that holds this component.
    if (auto* itemRow = getParentComponent())
        if (auto* window = itemRow->getParentComponent())
            (window->*handler) (e.getEventRelativeTo (window));
}

juce::PopupMenu::Item makeTipItem (juce::PopupMenu::Item item, const juce::String& tooltip)
{
    auto row = std::make_unique<TipRow> (item);
    row->setTooltip (tooltip);
    // The item's customComponent takes the row over from the unique_ptr.
    item.customComponent = row.release();
    return item;
}
} // namespace tarvo::ui
