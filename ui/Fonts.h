#pragma once

#include <JuceHeader.h>

// The eight embedded typefaces, parsed once per process, and the one accessor every painter uses.
//   0 Barlow Condensed SemiBold  small labels, scale numbers, key legends
//   1 Barlow Condensed Bold      values, menus, the value bubble
//   2 Barlow Condensed Black     large headings
//   3 Barlow Regular             body text of plates and notices
//   4 Barlow SemiBold            faceplate printing
//   5 Barlow Bold                faceplate printing
//   6 Marcellus Regular          the faceplate's serif lettering
//   7 Barlow Condensed Regular   the VU meter's scale
namespace tarvo::ui
{
constexpr int numTypefaces = 8;

// Typeface index 0..7 (null when its file is missing). The table is built on the first call.
juce::Typeface::Ptr typeface (int index);

// Typeface index at em size `size` (its pixel height is size x (ascent + descent) / unitsPerEm of
// the file); a non-zero tracking adds tracking x size pixels after every character. A missing
// typeface is replaced by a loaded one (logged once), so this never fails.
juce::Font font (int index, float size, float tracking);

// Whether the font's embedded typeface has a glyph for c (true for typefaces not embedded here).
bool fontHasGlyph (const juce::Font& font, juce::juce_wchar c);
} // namespace tarvo::ui
