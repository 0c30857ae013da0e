/*
 * Parses a font held in memory with FreeType, keeping its vertical metrics and the sorted
 * character codes its charmap covers; hasCharacter binary-searches that list. Each call creates
 * and releases its own FreeType library and face, so no FreeType state outlives it.
 */
#include "ui/FontFileInfo.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace tarvo::ui
{
bool FontFileInfo::hasCharacter (juce::juce_wchar c) const
{
    // The search relies on characters being in ascending order, which readFontFileInfo ensures by
    // sorting after the scan.
    return std::binary_search (characters.begin(), characters.end(), c);
}

std::optional<FontFileInfo> readFontFileInfo (const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return std::nullopt;

    FT_Library library = nullptr;
    if (FT_Init_FreeType (&library) != 0)
        return std::nullopt;

    std::optional<FontFileInfo> info;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data), (FT_Long) size, 0, &face) == 0)
    {
        // This rejects non-scalable faces, a zero em size (heightPerEm divides by it) and a line
        // height of zero or less.
        if (FT_IS_SCALABLE (face) && face->units_per_EM > 0 && face->ascender > face->descender)
        {
            FontFileInfo read;
            read.unitsPerEm = face->units_per_EM;
            read.ascender = face->ascender;
            read.descender = face->descender;
            FT_UInt glyph = 0;
            // FreeType reports glyph index 0 once the charmap is exhausted or empty, and that ends
            // the loop.
            for (auto c = FT_Get_First_Char (face, &glyph); glyph != 0; c = FT_Get_Next_Char (face, c, &glyph))
                read.characters.push_back ((juce::juce_wchar) c);
            std::sort (read.characters.begin(), read.characters.end());
            info = std::move (read);
        }
        FT_Done_Face (face);
    }
    FT_Done_FreeType (library);
    return info;
}
} // namespace tarvo::ui
