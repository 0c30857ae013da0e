#pragma once

#include <JuceHeader.h>

namespace tarvo::online
{
// What the update check found: the newest release named by a verified feed. An empty record
// (empty texts, no notes, not critical) means nothing newer.
struct UpdateInfo
{
    juce::String latest;
    juce::String released;     // the feed's date text, unchanged
    juce::String downloadUrl;  // "download" → "win"
    juce::StringArray notes;
    bool critical = false;

    // True when the download address may be offered to the user: one the opener takes
    // (isOpenableWebAddress).
    bool hasDownloadUrl() const;

    void swap (UpdateInfo& other) noexcept;
};

void swap (UpdateInfo& a, UpdateInfo& b) noexcept;
} // namespace tarvo::online
