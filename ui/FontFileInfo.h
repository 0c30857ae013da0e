#pragma once

#include <JuceHeader.h>

#include <optional>
#include <vector>

namespace tarvo::ui
{
// What the UI needs to know of a font file beyond what juce::Typeface tells: its vertical metrics
// in font units (the ones the glyph outlines are scaled by) and the characters it has glyphs for.
struct FontFileInfo
{
    int unitsPerEm = 0;
    int ascender = 0;  // above the baseline, positive
    int descender = 0; // below the baseline, negative
    std::vector<juce::juce_wchar> characters; // ascending

    // Line height (ascent + descent) per unit of em size.
    float heightPerEm() const { return (float) (ascender - descender) / (float) unitsPerEm; }
    bool hasCharacter (juce::juce_wchar c) const;
};

// Reads the font file in memory; nothing for data that is not a usable scalable font.
std::optional<FontFileInfo> readFontFileInfo (const void* data, size_t size);
} // namespace tarvo::ui
