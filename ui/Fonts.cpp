#include "ui/Fonts.h"

#include "processor/LogWriter.h"
#include "resources/BinaryData.h"
#include "ui/FontFileInfo.h"
#include "ui/Juce8Compat.h"

#include <array>
#include <optional>

namespace tarvo::ui
{
namespace
{
constexpr const char* typefaceFiles[numTypefaces] = {
    "BarlowCondensed-SemiBold.ttf", "BarlowCondensed-Bold.ttf", "BarlowCondensed-Black.ttf",
    "Barlow-Regular.ttf",           "Barlow-SemiBold.ttf",      "Barlow-Bold.ttf",
    "Marcellus-Regular.ttf",        "BarlowCondensed-Regular.ttf"
};

// Line height per em when a file's own metrics cannot be read: Barlow's (1000 + 200) / 1000.
constexpr float fallbackHeightPerEm = 1.2f;

struct Entry
{
    juce::Typeface::Ptr face;
    std::optional<FontFileInfo> info;
};

struct EmbeddedBytes
{
    const char* data = nullptr;
    int size = 0;
};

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

const std::array<Entry, numTypefaces>& table()
{
    static const std::array<Entry, numTypefaces> entries = [] {
        std::array<Entry, numTypefaces> made;
        for (int i = 0; i < numTypefaces; ++i)
        {
            made[(size_t) i].face = loadEmbeddedTypeface (typefaceFiles[i]);
            const auto bytes = findEmbeddedFile (typefaceFiles[i]);
            made[(size_t) i].info = readFontFileInfo (bytes.data, (size_t) bytes.size);
        }
        return made;
    }();
    return entries;
}

// The entry to draw index with: itself when loaded, else the first loaded one (reported once, as
// a broken build is the only way to get here); null when nothing loaded at all.
const Entry* usableEntry (int index)
{
    const auto& entries = table();
    const auto& wanted = entries[(size_t) index];
    if (wanted.face != nullptr)
        return &wanted;

    static const bool reported = [index] {
        writeLog ("fonts: typeface " + juce::String (index) + " (" + typefaceFiles[index]
                  + ") is not in the built-in data: drawing with another typeface");
        return true;
    }();
    juce::ignoreUnused (reported);

    for (const auto& entry : entries)
        if (entry.face != nullptr)
            return &entry;
    return nullptr;
}
} // namespace

juce::Typeface::Ptr loadEmbeddedTypeface (const char* fileName)
{
    const auto bytes = findEmbeddedFile (fileName);
    if (bytes.data == nullptr || bytes.size <= 0)
        return nullptr;
    return juce::Typeface::createSystemTypefaceFor (bytes.data, (size_t) bytes.size);
}

juce::Typeface::Ptr typeface (int index)
{
    return table()[(size_t) index].face;
}

juce::Font font (int index, float size, float tracking)
{
    const auto* entry = usableEntry (index);
    if (entry == nullptr)
        return juce::Font (size * fallbackHeightPerEm);

    const auto heightPerEm = entry->info ? entry->info->heightPerEm() : fallbackHeightPerEm;
    const auto plain = compat::fontWithPointHeight (entry->face, size, heightPerEm);
    return compat::withExtraSpacing (plain, tracking * size);
}

bool fontHasGlyph (const juce::Font& f, juce::juce_wchar c)
{
    const auto* face = f.getTypefacePtr().get();
    for (const auto& entry : table())
        if (entry.face.get() == face)
            return entry.info ? entry.info->hasCharacter (c) : true;
    return true;
}
} // namespace tarvo::ui
