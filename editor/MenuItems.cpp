/*
 * Builds a popup-menu item from a label, right-hand text, an action and an enabled flag, with no
 * id, so callers must number the rows.
 */
#include "editor/MenuItems.h"

namespace tarvo::editor
{
juce::PopupMenu::Item makeMenuItem (const juce::String& label, const juce::String& rightText,
                                    std::function<void()> action, bool enabled)
{
    juce::PopupMenu::Item item (label);
    item.shortcutKeyDescription = rightText;
    item.action = std::move (action);
    // The right-hand text travels in shortcutKeyDescription, which the menu look draws in its
    // right column.
    item.isEnabled = enabled;
    return item;
}
} // namespace tarvo::editor
