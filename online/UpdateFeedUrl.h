#pragma once

#include <JuceHeader.h>

// Where the update feed is fetched from.
namespace tarvo::online
{
// The maker's update endpoint. The host is a reserved placeholder name (RFC 2606) until the
// maker's real address is known; no request to it can reach anyone.
inline constexpr const char* kDefaultUpdateUrl = "https://updates.example.com/updates/tarvo-20.json";

// True for an address the update check may fetch: "https://" with a host, or "http://" to a
// loopback host (127.0.0.1, localhost, [::1]) for tests. Addresses with user information,
// white space or control characters are refused.
bool isAcceptedFeedUrl (const juce::String& url);

// The "updateUrl" setting when it is accepted, else kDefaultUpdateUrl; a set but refused value
// writes one log line (without the value, which might carry credentials).
juce::String updateFeedUrl();
} // namespace tarvo::online
