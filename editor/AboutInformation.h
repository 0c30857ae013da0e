#pragma once

#include "editor/AboutInfo.h"

namespace tarvo::editor::brand
{
// A fresh record of the product's about information: names, version, addresses, accent colour and
// the three artwork painters. The toolbar adds the manual and update-check actions. Message thread.
AboutInfo aboutInfo();

// The painters of the record; each draws into the rectangle and keeps no state.
void paintBadge (juce::Graphics& g, juce::Rectangle<float> area);
void paintProductName (juce::Graphics& g, juce::Rectangle<float> area);
void paintMakerLogo (juce::Graphics& g, juce::Rectangle<float> area);

// The square that the product badge occupies inside area: 92 % of the shorter side, centred.
juce::Rectangle<float> badgeSquare (juce::Rectangle<float> area);
} // namespace tarvo::editor::brand

namespace tarvo::editor
{
// The about card's update status from what the update checker reports: its isUpdateAvailable, the
// latest version of its update info, and its check state (0 not checked, 1 or 2 answered, 3 failed).
// A found update stays reported after a later failed check, because the checker keeps its result.
AboutUpdate aboutUpdateFrom (bool updateAvailable, const juce::String& latestVersion, int checkState);
} // namespace tarvo::editor
