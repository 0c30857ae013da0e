#pragma once

#include <JuceHeader.h>

// Where the update feed is fetched from.
namespace tarvo::online
{
// True for an address the update check may fetch: "https://" with a host, or "http://" to a
// loopback host (127.0.0.1, localhost, [::1]) for tests. Addresses with user information,
// white space or control characters are refused.
bool isAcceptedFeedUrl (const juce::String& url);

// True when the text holds white space or a control character, which no address we open may have.
bool hasUnsafeCharacters (const juce::String& address);

// The "updateUrl" setting when it is accepted, else the build's feed address (kBuildFeedUrl), else
// nothing while that is the placeholder: no request is made then. A set but refused value writes
// one log line (without the value, which might carry credentials).
juce::String updateFeedUrl();

// Whether this build can check for updates at all: the build's feed address is not the
// placeholder, or an accepted "updateUrl" setting names one. Writes no log line.
bool updateChecksAreSetUp();
} // namespace tarvo::online
