#include "presets/PresetDocument.h"

#include "base/OutsideText.h"

namespace tarvo
{
namespace
{
// The bytes of the file as text (UTF-8, or UTF-16 with a byte-order mark); false when the file
// cannot be opened, is larger than the limit or is not valid text.
bool readBoundedText (const juce::File& file, juce::String& text)
{
    if (! file.existsAsFile() || file.getSize() > maxPresetFileBytes)
        return false;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return false;

    // One byte more than allowed tells a file that grew since getSize from one that fits.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxPresetFileBytes + 1);
    if (static_cast<juce::int64> (bytes.getSize()) > maxPresetFileBytes)
        return false;

    const auto decoded = textFromOutsideBytes (bytes);
    if (! decoded.has_value())
        return false;
    text = *decoded;
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parsePresetFileXml (const juce::File& file)
{
    juce::String text;
    if (! readBoundedText (file, text))
        return nullptr;

    // (a DOCTYPE, for one, can declare entities that name other files; preset files never need one)
    if (! isParsableXml (text))
        return nullptr;

    return juce::parseXML (text);
}

bool hasPresetRoot (const juce::XmlElement& element)
{
    // (hasTagName would assert on a tag that differs only in case)
    return element.getTagName().equalsIgnoreCase (presetRootTag);
}
} // namespace tarvo
