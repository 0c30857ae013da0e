#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo::editor
{
// A popup-menu row with its right-hand text (drawn in the menu look's right column: shortcuts,
// values, "ON" / "OFF"), its own action and its enabled flag; not ticked, no item id. JUCE 7 runs an
// item's action only when the item has a non-zero id: menus built from these rows end with
// ui::compat::numberActionRows.
juce::PopupMenu::Item makeMenuItem (const juce::String& label, const juce::String& rightText,
                                    std::function<void()> action, bool enabled);

// A row that opens a copy of subMenu.
juce::PopupMenu::Item makeSubMenuItem (const juce::String& label, const juce::PopupMenu& subMenu);
} // namespace tarvo::editor
