/*
 * Binds the packager's three build addresses and tells an unset address from a real one by its
 * host.
 */
#include "online/BuildAddresses.h"

#include "online/BuildAddressValues.h"

namespace tarvo::online
{
const char* const kBuildFeedUrl = TARVO_BUILD_FEED_URL;
const char* const kBuildWebUrl = TARVO_BUILD_WEB_URL;
const char* const kBuildManualUrl = TARVO_BUILD_MANUAL_URL;

bool isPlaceholderAddress (const juce::String& address)
{
    if (address.trim().isEmpty())
        return true;
    // Host is lower-cased, so "Example.COM" matches; "notexample.com" does not.
    const auto host = juce::URL (address).getDomain().toLowerCase();
    for (const juce::String reserved : { "example.com", "example.net", "example.org" })
        if (host == reserved || host.endsWith ("." + reserved))
            return true;
    return false;
}
} // namespace tarvo::online
