#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo::editor
{
// The update status that the about card shows.
struct AboutUpdate
{
    enum Status
    {
        notChecked = 0,
        upToDate = 1,
        updateAvailable = 2,
        checkFailed = 3,
        notSetUp = 4 // the build has no update feed address
    };

    int status = notChecked;
    juce::String latestVersion; // the newer version when status is updateAvailable, else empty
};

// Everything the about card shows and does. An empty painter or function means the item is not
// available, and the card falls back to plain text or does nothing.
struct AboutInfo
{
    // Draws artwork into the rectangle; keeps no state.
    using Painter = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

    juce::String productName;
    juce::String tagline;
    Painter paintBadge;
    Painter paintProductName;
    Painter paintMakerLogo;
    juce::String version;
    int build = 0; // shown only when above 0
    juce::String trademark;
    juce::String manualUrl; // a placeholder address (online/BuildAddresses.h) is never opened
    juce::String webUrl;    // the web key is hidden while this is a placeholder address
    juce::Colour accent;
    std::function<AboutUpdate()> updateProvider;
    std::function<void()> onOpenManual;
    // Starts an update check; the completion gets one text and may be called once, on the message
    // thread, at any later time.
    std::function<void (std::function<void (const juce::String&)>)> onCheckForUpdates;
};
} // namespace tarvo::editor
