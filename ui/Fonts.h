#pragma once

#include <JuceHeader.h>

// The eight embedded typefaces, parsed once per process, and the one accessor every painter uses.
namespace tarvo::ui
{
// Each face is named after the file it is parsed from; what it prints is beside it.
enum class Face : int
{
    barlowCondensedSemiBold, // small labels, scale numbers, key legends
    barlowCondensedBold,     // values, menus, the value bubble
    barlowCondensedBlack,    // large headings
    barlowRegular,           // body text of plates and notices
    barlowSemiBold,          // faceplate printing
    barlowBold,              // faceplate printing
    marcellusRegular,        // the faceplate's serif lettering
    barlowCondensedRegular,  // the VU meter's scale
};

constexpr int numTypefaces = 8;

// The face's typeface (null when its file is missing). The table is built on the first call.
juce::Typeface::Ptr typeface (Face face);

// The face at em size `size` (its pixel height is size x (ascent + descent) / unitsPerEm of the
// file); a non-zero tracking adds tracking x size pixels after every character. A missing
// typeface is replaced by a loaded one (logged once), so this never fails.
juce::Font font (Face face, float size, float tracking);

// Whether the font's embedded typeface has a glyph for c (true for typefaces not embedded here).
bool fontHasGlyph (const juce::Font& font, juce::juce_wchar c);
} // namespace tarvo::ui
