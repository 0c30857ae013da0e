#pragma once

#include <JuceHeader.h>

// The two still layers of the 216 x 196 VU meter, in its component coordinates, drawn once into
// images at the device resolution: the dial (housing, screw, backlit paper, arcs, scale, maker's
// mark) below the needle, and the glass (sheen, highlights, inner shadows, specks, smudges, bezel)
// above it.
namespace tarvo::ui
{
void paintVuDial (juce::Graphics& g);

// The maker's mark printed on the dial, in dial coordinates: centred on the needle's pivot axis.
juce::Path vuMakerMark();
void paintVuGlass (juce::Graphics& g);
} // namespace tarvo::ui
