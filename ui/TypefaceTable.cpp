/*
 * Finds built-in font files by name in the binary resource table, makes a typeface from each
 * file's bytes and keeps, beside it, the metrics read from those same bytes. The constructor loads
 * every listed file once, in list order, so an entry's index is its position in the list. font()
 * turns an index into a sized font and falls back to another loaded typeface when that index has
 * none. hasGlyph() maps a font back to its entry by typeface identity.
 */
#include "ui/TypefaceTable.h"

#include "base/LogWriter.h"
#include "resources/BinaryData.h"
#include "ui/Juce8Compat.h"

#include <cstring>

namespace tarvo::ui
{
namespace
{
// Line height per em when a file's own metrics cannot be read: Barlow's (1000 + 200) / 1000.
constexpr float fallbackHeightPerEm = 1.2f;

struct EmbeddedBytes
{
    const char* data = nullptr;
    int size = 0;
};

// A linear scan for an exact match on the original file name; the first match wins, and a null
// name or no match gives null data and size 0.
EmbeddedBytes findEmbeddedFile (const char* fileName)
{
    if (fileName == nullptr)
        return {};
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        if (std::strcmp (BinaryData::originalFilenames[i], fileName) != 0)
            continue;
        EmbeddedBytes bytes;
        bytes.data = BinaryData::getNamedResource (BinaryData::namedResourceList[i], bytes.size);
        return bytes;
    }
    return {};
}
} // namespace

juce::Typeface::Ptr loadEmbeddedTypeface (const char* fileName)
{
    const auto bytes = findEmbeddedFile (fileName);
    if (bytes.data == nullptr || bytes.size <= 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (bytes.data, (size_t) bytes.size);
}

TypefaceTable::TypefaceTable (const std::vector<const char*>& fileNames)
{
    for (const auto* fileName : fileNames)
    {
        Entry entry;
        entry.fileName = fileName;
        entry.face = loadEmbeddedTypeface (fileName);
        // The same bytes are looked up again for the metrics reader; metrics are read only when
        // the typeface loaded, so an entry without a face also has no info.
        const auto bytes = findEmbeddedFile (fileName);
        if (entry.face != nullptr)
            entry.info = readFontFileInfo (bytes.data, (size_t) bytes.size);
        entries.push_back (std::move (entry));
    }
}

const TypefaceTable::Entry* TypefaceTable::usableEntry (int index) const
{
    // The index is not range-checked: callers must pass 0 to size() - 1.
    const auto& wanted = entries[(size_t) index];
    if (wanted.face != nullptr)
        return &wanted;

    // Only a broken build gets here; one line in the log is enough to find it.
    if (! reportedMissing.exchange (true))
        writeLog ("fonts: typeface " + juce::String (index) + " (" + juce::String (wanted.fileName)
                  + ") is not in the built-in data: drawing with another typeface");

    // The fallback is the first entry that has a typeface; null comes back only when no file
    // loaded at all.
    for (const auto& entry : entries)
        if (entry.face != nullptr)
            return &entry;
    return nullptr;
}

juce::Font TypefaceTable::font (int index, float size, float tracking) const
{
    const auto* entry = usableEntry (index);
    if (entry == nullptr)
        return juce::Font (size * fallbackHeightPerEm);

    const auto heightPerEm = entry->info ? entry->info->heightPerEm() : fallbackHeightPerEm;
    const auto plain = compat::fontWithPointHeight (entry->face, size, heightPerEm);
    // Tracking is per em: 0.14 at size 10 adds 1.4 after each character.
    return compat::withExtraSpacing (plain, tracking * size);
}

bool TypefaceTable::hasGlyph (const juce::Font& font, juce::juce_wchar c) const
{
    // Matching is by typeface pointer, so a font not built from this table, or an entry without
    // metrics, reports true.
    const auto* face = font.getTypefacePtr().get();
    for (const auto& entry : entries)
        if (entry.face != nullptr && entry.face.get() == face)
            return entry.info ? entry.info->hasCharacter (c) : true;
    return true;
}
} // namespace tarvo::ui
