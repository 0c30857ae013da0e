#include "online/UserManualRequest.h"

#include "online/DefaultApplication.h"
#include "online/RegularFile.h"
#include "online/UserManualLocator.h"

#include <system_error>
#include <thread>

namespace tarvo::online
{
// A detached standard thread, not juce::Thread::launch: JUCE 7's self-deleting launch thread can
// destroy its start lock while the launching thread is still releasing it.
void openUserManual (std::function<void (const juce::File& productFolder)> whenNotFound)
{
    try
    {
        std::thread ([whenNotFound = std::move (whenNotFound)]() mutable
        {
            const auto folder = productDocumentsFolder();
            const auto manual = locateUserManual (folder, downloadsFolder());

            juce::MessageManager::callAsync ([manual, folder, whenNotFound = std::move (whenNotFound)]
            {
                if (! openManualFile (manual) && whenNotFound != nullptr)
                    whenNotFound (folder);
            });
        }).detach();
    }
    catch (const std::system_error&)
    {
        // No thread to be had: the request is dropped, as a failed launch did.
    }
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
} // namespace tarvo::online
