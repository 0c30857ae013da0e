#include "online/UserManualRequest.h"

#include "online/DefaultApplication.h"
#include "online/OnlineJobs.h"
#include "online/RegularFile.h"
#include "online/UserManualLocator.h"

namespace tarvo::online
{
namespace
{
// The thread of the manual search, owned here rather than detached: the slot is a static object of
// the library, so unloading the library destroys it, and that waits for a search still running.
JobSlot& manualSearchSlot()
{
    static JobSlot slot;
    return slot;
}
} // namespace

void openUserManual (std::function<void (const juce::File& productFolder)> whenNotFound, ManualSearch search)
{
    if (search == nullptr)
        search = [] { return locateUserManual (productDocumentsFolder(), downloadsFolder()); };

    startJob (manualSearchSlot(), [search = std::move (search), whenNotFound = std::move (whenNotFound)]() mutable
    {
        const auto folder = productDocumentsFolder();
        const auto manual = search();
        if (juce::Thread::currentThreadShouldExit())
            return; // the library is going away: nobody to answer

        juce::MessageManager::callAsync ([manual, folder, whenNotFound = std::move (whenNotFound)]
        {
            if (! openManualFile (manual) && whenNotFound != nullptr)
                whenNotFound (folder);
        });
    });
}

// The same end as at unload: the job's destructor waits for its thread (as the update check's).
void finishManualSearch()
{
    auto& slot = manualSearchSlot();
    const std::lock_guard<std::mutex> lock (slot.mutex);
    slot.job.reset();
}

bool isManualSearchRunning()
{
    auto& slot = manualSearchSlot();
    const std::lock_guard<std::mutex> lock (slot.mutex);
    return slot.job != nullptr && slot.job->isThreadRunning() && ! slot.job->bodyHasReturned();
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
