#pragma once

#include <JuceHeader.h>

#include <functional>

// Row builders shared by the editor's popup menus (the toolbar's main menu, the control menu).
// Rows carry no item ids: each one runs its own action after the menu has closed.
namespace tarvo::editor
{
// A row with a label, a right-hand text (shortcut, value, "ON" / "OFF"), its action and enabled
// flag; not ticked.
juce::PopupMenu::Item makeMenuItem (const juce::String& label, const juce::String& rightText,
                                    std::function<void()> action, bool enabled);

// A row that opens a copy of subMenu.
juce::PopupMenu::Item makeSubMenuItem (const juce::String& label, const juce::PopupMenu& subMenu);
} // namespace tarvo::editor
