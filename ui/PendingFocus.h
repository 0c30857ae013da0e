#pragma once

#include <JuceHeader.h>

namespace tarvo::ui
{
// Keyboard focus for a component in a window that a host embeds. JUCE takes the focus only when
// its window already has the X input focus; in an embedded window that focus arrives a moment
// after JUCE asked for it (or after the host passed it on), and the window then restores the
// component that had the focus before, not the one the user clicked or the code opened. So a
// component that could not take the focus yet is remembered, and takes it as soon as its window
// gets the focus. Message thread only.
namespace focus
{
// grabKeyboardFocus, remembered for later when the window does not have the input focus yet.
void take (juce::Component&);
// For a mouse listener of a whole editor: the click's component (or the nearest parent that wants
// the focus) is remembered when the click could not give it the focus.
void noteClick (const juce::MouseEvent&);
} // namespace focus
} // namespace tarvo::ui
