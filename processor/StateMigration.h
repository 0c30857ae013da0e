#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// Brings a host state tree (root "TARVO" with "PARAM" children) written by an older version up to
// the current layout, in place and without undo: unit serial 2020 becomes 1967 in every version,
// documents before version 3 get unit 2's side-chain high-pass at unit 1's setting, and documents
// before version 2 get automatic headroom off. Versions above 3 read as 3.
void migrateStateTree (juce::ValueTree& tree, int version);
} // namespace tarvo
