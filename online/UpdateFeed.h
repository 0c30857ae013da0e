#pragma once

#include "online/UpdateInfo.h"

#include <optional>

namespace tarvo::online
{
// Bounds on a verified feed's members, in characters (notes: entries). Far above what a release
// needs; they keep the toolbar banner and the update plate within reason. Longer texts are cut,
// further notes dropped.
constexpr int kMaxVersionLength = 32;
constexpr int kMaxReleasedLength = 64;
constexpr int kMaxDownloadUrlLength = 2048;
constexpr int kMaxNotes = 32;
constexpr int kMaxNoteLength = 300;

// The product a feed must name, exactly.
inline constexpr const char* kFeedProduct = "TARVO-20";

// The update named by a verified feed document, or nothing when the document is not an object
// naming this product. Members are read the framework's way (juce::var): a missing or empty
// "latest" means nothing newer, "released" and "notes" may be missing, "critical" defaults to
// false, a "download" that is not an object or has no "win" gives no address.
std::optional<UpdateInfo> readUpdateFeed (const juce::var& document);

// What a publisher should mend before a feed goes out: members that are missing, of another type
// or longer than their bounds (the plug-in reads such a feed with defaults and cut texts). Empty
// for a complete feed.
juce::StringArray feedMemberProblems (const juce::var& document);

// True when the feed's latest version is not empty and later than the running one.
bool isNewerRelease (const juce::String& latest, const juce::String& currentVersion);
} // namespace tarvo::online
