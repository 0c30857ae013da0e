#pragma once

#include <JuceHeader.h>

// The addresses this build talks to, set by the packager (CMake cache variables TARVO_FEED_URL,
// TARVO_WEB_URL and TARVO_MANUAL_URL; see the README). Until the maker's real addresses are set
// they are reserved placeholder names that reach no one.
namespace tarvo::online
{
extern const char* const kBuildFeedUrl;
extern const char* const kBuildWebUrl;
extern const char* const kBuildManualUrl;

// True for an empty address and for one on the reserved example domains (example.com, .net, .org
// and their subdomains): an address this build has not been given.
bool isPlaceholderAddress (const juce::String& address);
} // namespace tarvo::online
