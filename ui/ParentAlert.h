#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo::ui
{
// The framework's alert window added to parent, centred on it and modal, with an "OK" key (1,
// Return) and, when askOkCancel, a "Cancel" key (0, Escape); deleted when dismissed. done (may be
// empty) gets the pressed key's result; when parent goes away the modal manager answers 0.
// Message thread.
void showParentAlert (juce::Component& parent, const juce::String& title, const juce::String& message,
                      bool askOkCancel = false, std::function<void (int)> done = {});
} // namespace tarvo::ui
