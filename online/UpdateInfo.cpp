#include "online/UpdateInfo.h"

#include "online/DefaultApplication.h"

namespace tarvo::online
{
bool UpdateInfo::hasDownloadUrl() const
{
    // Offered only where the opener would take it, so DOWNLOAD never leads nowhere.
    return isOpenableWebAddress (downloadUrl);
}

void UpdateInfo::swap (UpdateInfo& other) noexcept
{
    latest.swapWith (other.latest);
    released.swapWith (other.released);
    downloadUrl.swapWith (other.downloadUrl);
    notes.swapWith (other.notes);
    std::swap (critical, other.critical);
}

void swap (UpdateInfo& a, UpdateInfo& b) noexcept
{
    a.swap (b);
}
} // namespace tarvo::online
