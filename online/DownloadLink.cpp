#include "online/DownloadLink.h"

#include "online/DefaultApplication.h"

namespace tarvo::online
{
namespace
{
bool isPlainAddress (const juce::String& address)
{
    for (const auto c : address)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return true;
}
} // namespace

bool openDownloadPage (const UpdateInfo& update)
{
    // The feed is signed, but the address is still only ever https and passed to the desktop's
    // opener as one argument, never through a shell.
    if (! update.hasDownloadUrl() || ! isPlainAddress (update.downloadUrl))
        return false;
    return openWebAddress (update.downloadUrl);
}
} // namespace tarvo::online
