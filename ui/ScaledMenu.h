#pragma once

#include <JuceHeader.h>

#include <functional>

// Every popup menu of the editor opens through showScaledMenu, so that it is drawn at the editor's
// UI scale and stays one column however short the window is. Message thread only.
namespace tarvo::ui
{
// Shows menu, drawn with look, from anchor: inside the overlay layer that holds anchor (which
// carries the UI scale) when the menu fits there as one column; otherwise as a window on the
// desktop, scaled like anchor, that may reach below or above the editor but ends at its right
// edge where it can. options give the target area (anchor's bounds when they name none), the
// minimum width and the like; the parent component and the single column are set here. Rows with an action but no id get one (JUCE 7 runs no row
// of id 0). done gets the chosen id, as from showMenuAsync, and may be empty.
void showScaledMenu (juce::PopupMenu menu, juce::LookAndFeel& look, juce::Component& anchor,
                     juce::PopupMenu::Options options, std::function<void (int)> done = {});

// The size of menu's window as one column drawn with look, as the window measures its rows: the
// rows' heights and the border above and below; the widest row with the border at each side, at
// least minimumWidth.
int oneColumnHeight (const juce::PopupMenu& menu, juce::LookAndFeel& look);
int oneColumnWidth (const juce::PopupMenu& menu, juce::LookAndFeel& look, int minimumWidth);

// True when a menu of that one-column height fits inside layer without scrolling, by the rule
// the menu window applies to a menu shown inside a component: the part of layer on the display,
// less the look's border all round and 24 px.
bool fitsInside (juce::Component& layer, int menuHeight, juce::LookAndFeel& look);
} // namespace tarvo::ui
