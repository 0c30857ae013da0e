#include "online/UpdateInfo.h"

namespace tarvo::online
{
bool UpdateInfo::hasDownloadUrl() const
{
    return downloadUrl.startsWithIgnoreCase ("https://") && downloadUrl.length() >= 9;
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
