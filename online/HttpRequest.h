#pragma once

#include <JuceHeader.h>

// The online services' HTTP request, through JUCE's URL classes (libcurl on Linux).
namespace tarvo::online
{
// Most response bytes read; a longer body fails the request. A real feed is a few hundred bytes.
constexpr int kMaxResponseBytes = 64 * 1024;

// The whole request (connecting, redirects and the body) may take at most the connection
// time-out plus this; a server that trickles its body slowly enough to pass libcurl's stall
// check is cut off here.
constexpr int kBodyTimeAllowanceMs = 1000;

// "TARVO-20/1.0.7 (<operating system>)", the operating system's name as JUCE reports it.
juce::String userAgent();

// GET (empty body) or POST of the body as JSON (UTF-8) with the user agent, timeoutMs for the
// connection and up to 5 redirects. The response text, or empty text on any failure: no
// connection, a status other than 200 (0, no status reported, counts as success), a transfer
// error, a body above kMaxResponseBytes, the time limit passed, or the calling job thread asked
// to stop (which cancels the request at once).
juce::String httpRequest (const juce::String& url, const juce::String& body, int timeoutMs);
} // namespace tarvo::online
