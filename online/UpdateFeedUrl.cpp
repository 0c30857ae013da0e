/*
 * Decides which address the update feed is fetched from: the "updateUrl" setting when it passes
 * isAcceptedFeedUrl, otherwise the build's own address unless that is a placeholder. Acceptance
 * refuses white space and control characters, user information before the host, an empty host, and
 * plain http except to a loopback host.
 */
#include "online/UpdateFeedUrl.h"

#include "online/BuildAddresses.h"
#include "base/LogWriter.h"
#include "base/SettingsStore.h"

namespace tarvo::online
{
namespace
{
// Host and port of an address that starts with scheme + "://": up to the first "/", "?" or "#".
juce::String authorityAfter (const juce::String& url, const juce::String& scheme)
{
    const auto rest = url.substring (scheme.length() + 3);
    const auto end = rest.indexOfAnyOf ("/?#");
    return end < 0 ? rest : rest.substring (0, end);
}

juce::String hostOf (const juce::String& authority)
{
    if (authority.startsWithChar ('['))
        return authority.upToFirstOccurrenceOf ("]", true, false);
    return authority.upToFirstOccurrenceOf (":", false, false);
}

bool isLoopbackHost (const juce::String& host)
{
    return host == "127.0.0.1" || host.equalsIgnoreCase ("localhost") || host == "[::1]";
}
} // namespace

bool hasUnsafeCharacters (const juce::String& address)
{
    for (const auto c : address)
    {
        const bool control = c <= 0x20 || (c >= 0x7f && c <= 0xa0); // C0, space, DEL, C1, no-break space
        const bool unicodeSpace = c == 0x1680 || (c >= 0x2000 && c <= 0x200b) || c == 0x2028 || c == 0x2029
                               || c == 0x202f || c == 0x205f || c == 0x3000 || c == 0xfeff;
        if (control || unicodeSpace)
            return true;
    }
    return false;
}

bool isAcceptedFeedUrl (const juce::String& url)
{
    if (hasUnsafeCharacters (url))
        return false;

    const bool https = url.startsWithIgnoreCase ("https://");
    const bool http = url.startsWithIgnoreCase ("http://");
    if (! https && ! http)
        return false;

    const auto authority = authorityAfter (url, https ? "https" : "http");
    // An "@" in the authority marks user information such as "user:pw@host", which is refused
    // outright.
    if (authority.containsChar ('@'))
        return false;
    const auto host = hostOf (authority);
    if (host.isEmpty())
        return false;
    return https || isLoopbackHost (host);
}

namespace
{
juce::String builtInFeedUrl()
{
    return isPlaceholderAddress (kBuildFeedUrl) ? juce::String() : juce::String (kBuildFeedUrl);
}
} // namespace

juce::String updateFeedUrl()
{
    if (! settings::containsKey ("updateUrl"))
        return builtInFeedUrl();

    const auto configured = settings::getValue ("updateUrl");
    if (isAcceptedFeedUrl (configured))
        return configured;

    auto fallback = builtInFeedUrl();
    // The log text leaves out the configured value, and this line is written on every call that
    // finds the setting refused.
    writeLog (fallback.isEmpty()
                  ? "update check: the updateUrl setting is not an https address, and this build has no feed address of its own: no update request is made"
                  : "update check: the updateUrl setting is not an https address, using the build's address");
    return fallback;
}

bool updateChecksAreSetUp()
{
    // Makes the same decision as updateFeedUrl but writes no log line, so it can be asked as often
    // as needed.
    return builtInFeedUrl().isNotEmpty()
        || (settings::containsKey ("updateUrl") && isAcceptedFeedUrl (settings::getValue ("updateUrl")));
}
} // namespace tarvo::online
