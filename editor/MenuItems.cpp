#include "editor/MenuItems.h"

namespace tarvo::editor
{
juce::PopupMenu::Item makeMenuItem (const juce::String& label, const juce::String& rightText,
                                    std::function<void()> action, bool enabled)
{
    juce::PopupMenu::Item item (label);
    item.shortcutKeyDescription = rightText;
    item.action = std::move (action);
    item.isEnabled = enabled;
    return item;
}

juce::PopupMenu::Item makeSubMenuItem (const juce::String& label, const juce::PopupMenu& subMenu)
{
    juce::PopupMenu::Item item (label);
    item.subMenu = std::make_unique<juce::PopupMenu> (subMenu);
    return item;
}
} // namespace tarvo::editor
