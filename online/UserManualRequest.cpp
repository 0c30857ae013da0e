#include "online/UserManualRequest.h"

#include "online/DefaultApplication.h"
#include "online/RegularFile.h"
#include "online/UserManualLocator.h"

namespace tarvo::online
{
void openUserManual (std::function<void (const juce::File& productFolder)> whenNotFound)
{
    juce::Thread::launch ([whenNotFound = std::move (whenNotFound)]() mutable
    {
        const auto folder = productDocumentsFolder();
        const auto manual = locateUserManual (folder, downloadsFolder());

        juce::MessageManager::callAsync ([manual, folder, whenNotFound = std::move (whenNotFound)]
        {
            if (! openManualFile (manual) && whenNotFound != nullptr)
                whenNotFound (folder);
        });
    });
}

bool openManualFile (const juce::File& manual)
{
    if (! isRegularFile (manual) || ! manual.hasFileExtension (".pdf") || ! manual.hasReadAccess())
        return false;
    return openFileInDefaultApplication (manual);
}

juce::String manualNotFoundTitle() { return "User manual"; }

juce::String manualNotFoundMessage (const juce::File& productFolder)
{
    return "The manual was not found. Put TARVO-20-User-Manual.pdf in:\n" + productFolder.getFullPathName();
}

void showManualNotFound (juce::Component& parent, const juce::File& productFolder)
{
    auto* window = new juce::AlertWindow (manualNotFoundTitle(), manualNotFoundMessage (productFolder),
                                          juce::MessageBoxIconType::NoIcon, &parent);
    window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
    parent.addAndMakeVisible (window);
    window->setCentrePosition (parent.getLocalBounds().getCentre());
    window->enterModalState (true, nullptr, true);
}
} // namespace tarvo::online
