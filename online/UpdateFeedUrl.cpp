#include "online/UpdateFeedUrl.h"

#include "processor/LogWriter.h"
#include "processor/SettingsStore.h"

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

bool hasUnsafeCharacters (const juce::String& url)
{
    for (const auto c : url)
        if (c <= 0x20 || c == 0x7f)
            return true;
    return false;
}
} // namespace

bool isAcceptedFeedUrl (const juce::String& url)
{
    if (hasUnsafeCharacters (url))
        return false;

    const bool https = url.startsWithIgnoreCase ("https://");
    const bool http = url.startsWithIgnoreCase ("http://");
    if (! https && ! http)
        return false;

    const auto authority = authorityAfter (url, https ? "https" : "http");
    if (authority.containsChar ('@'))
        return false;
    const auto host = hostOf (authority);
    if (host.isEmpty())
        return false;
    return https || isLoopbackHost (host);
}

juce::String updateFeedUrl()
{
    if (! settings::containsKey ("updateUrl"))
        return kDefaultUpdateUrl;

    const auto configured = settings::getValue ("updateUrl");
    if (isAcceptedFeedUrl (configured))
        return configured;

    writeLog ("update check: the updateUrl setting is not an https address, using the default address");
    return kDefaultUpdateUrl;
}
} // namespace tarvo::online
