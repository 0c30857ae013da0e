#include "online/DownloadLink.h"

#include "online/DefaultApplication.h"
#include "online/UpdateFeedUrl.h"

namespace tarvo::online
{
bool openDownloadPage (const UpdateInfo& update)
{
    // The feed is signed, but the address is still only ever https and passed to the desktop's
    // opener as one argument, never through a shell.
    if (! update.hasDownloadUrl() || hasUnsafeCharacters (update.downloadUrl))
        return false;
    return openWebAddress (update.downloadUrl);
}
} // namespace tarvo::online
