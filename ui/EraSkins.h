#pragma once

#include <JuceHeader.h>

// The looks of the four hardware revisions (the "era" parameter, 0..3): the faceplate's skin and
// the colours of the panels around it. Both tables are constant and live as long as the process.
namespace tarvo::ui
{
struct EraSkin
{
    juce::Colour plateTop;    // faceplate colour at its top edge (vertical gradient over the plate)
    juce::Colour plateBottom; // ... and at its bottom edge
    juce::Colour legend;      // ink of the engraved legends and scales
    bool darkPlate;           // dark plate: fainter engraving highlights, dark-plate variants
    float streakAmount;       // strength of the brushed-metal streaks (multiplies their alpha)
    float lineAmount;         // strength of the fine horizontal lines every 3 px
    bool colourBand;          // the plate carries the first revision's colour band
    const char* title;        // UTF-8 title printed on the faceplate
    int ratioKeys[4];         // ratio values printed beside the four ratio keys
    juce::Colour bandLeft;    // side band at the plate's left edge: horizontal gradient left..
    juce::Colour bandMid;     // ..middle..
    juce::Colour bandRight;   // ..right
    juce::Colour bandInk;     // ink of the text printed on the side band
};

struct PanelStyle
{
    juce::Colour panelTop;    // panel background at its top (vertical gradient)
    juce::Colour panelBottom; // ... and at its bottom
    juce::Colour text;        // label ink
    juce::Colour textUnder;   // the label's under-copy
    float underOffset;        // px of the under-copy: +1 below on light panels, -1 above on dark ones
};

constexpr int numEras = 4;

// The skin of era (clamped to 0..3).
const EraSkin& eraSkin (int era);

// The panel style of era (clamped to 0..3).
const PanelStyle& panelStyle (int era);
} // namespace tarvo::ui
