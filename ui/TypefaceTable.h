#pragma once

#include "ui/FontFileInfo.h"

#include <JuceHeader.h>

#include <atomic>
#include <optional>
#include <vector>

namespace tarvo::ui
{
// Typefaces parsed from built-in font files, by index, with the metrics that make a font's size
// its em size. An index whose file is missing or unreadable holds no typeface; fonts asked of it
// are drawn with the first loaded one instead (reported to the log once per table), so no caller
// ever gets a font built on a null typeface.
class TypefaceTable
{
public:
    explicit TypefaceTable (const std::vector<const char*>& fileNames);

    int size() const { return (int) entries.size(); }

    // The parsed typeface, or null when its file is missing.
    juce::Typeface::Ptr typeface (int index) const { return entries[(size_t) index].face; }

    // index's typeface at em size `size`, with tracking x size pixels after every character.
    juce::Font font (int index, float size, float tracking) const;

    // Whether the file behind font's typeface has a glyph for c (true for typefaces not in here).
    bool hasGlyph (const juce::Font& font, juce::juce_wchar c) const;

private:
    struct Entry
    {
        const char* fileName = nullptr;
        juce::Typeface::Ptr face;
        std::optional<FontFileInfo> info;
    };

    const Entry* usableEntry (int index) const;

    std::vector<Entry> entries;
    mutable std::atomic<bool> reportedMissing { false };
};

// The typeface of the built-in file with that file name ("Barlow-Bold.ttf"); null when none.
juce::Typeface::Ptr loadEmbeddedTypeface (const char* fileName);
} // namespace tarvo::ui
