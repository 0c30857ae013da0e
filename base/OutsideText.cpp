/*
 * Screens bytes and text from outside the plug-in before JUCE parses them. textFromOutsideBytes
 * turns bytes into a String only when they are valid UTF-8 or UTF-16 with a byte-order mark.
 * isParsableXml then rejects a DOCTYPE, and any processing instruction after the leading
 * declaration.
 */
#include "base/OutsideText.h"

#include <algorithm>
#include <limits>

namespace tarvo
{
bool isValidUtf8 (const void* data, size_t numBytes)
{
    const auto* text = static_cast<const char*> (data);
    const auto length = std::find (text, text + numBytes, '\0') - text; // JUCE stops at a zero too
    // An empty prefix, for example bytes that begin with a zero, counts as valid.
    return length == 0 || juce::CharPointer_UTF8::isValidString (text, static_cast<int> (length));
}

bool isParsableXml (const juce::String& text)
{
    if (text.containsIgnoreCase ("<!DOCTYPE"))
        return false;

    auto rest = text.trimStart();
    if (rest.startsWith ("<?xml"))
        rest = rest.fromFirstOccurrenceOf ("?>", false, false);
    return ! rest.contains ("<?");
}

std::optional<juce::String> textFromOutsideBytes (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = bytes.getSize();
    const auto utf16 = size >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (data)
                                     || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (data));
    if (! utf16 && ! isValidUtf8 (data, size))
        return std::nullopt;
    const auto text = juce::String::createStringFromData (data, static_cast<int> (juce::jmin<size_t> (size, std::numeric_limits<int>::max())));
    // UTF-16 input was never checked as UTF-8, and the converted String is what JUCE will walk, so
    // it is checked again.
    if (! isValidUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return std::nullopt;
    return text;
}
} // namespace tarvo
