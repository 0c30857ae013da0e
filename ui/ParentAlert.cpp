/*
 * Shows the framework's alert window as a modal child of parent, centred on it, with OK and
 * optionally Cancel.
 */
#include "ui/ParentAlert.h"

namespace tarvo::ui
{
void showParentAlert (juce::Component& parent, const juce::String& title, const juce::String& message,
                      bool askOkCancel, std::function<void (int)> done)
{
    auto* alert = new juce::AlertWindow (title, message, juce::MessageBoxIconType::NoIcon, &parent);
    alert->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    if (askOkCancel)
        alert->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    parent.addAndMakeVisible (alert);
    alert->setCentrePosition (parent.getLocalBounds().getCentre());
    // The first true takes the keyboard focus, the last deletes the alert once dismissed; an empty
    // done passes no callback.
    alert->enterModalState (true, done != nullptr ? juce::ModalCallbackFunction::create (std::move (done)) : nullptr,
                            true);
}
} // namespace tarvo::ui
