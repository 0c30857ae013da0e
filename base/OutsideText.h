#pragma once

#include <JuceHeader.h>

#include <optional>

// Text from outside the plug-in (host state, preset files, the settings file, "new-instance.txt")
// must pass these checks before JUCE 7.0.5's text and XML code sees it: that code walks past the
// end of text that is not valid UTF-8 (a broken multi-byte sequence swallows the terminating
// zero), and its XML parser loops for ever on a processing instruction ("<?...?>") followed by
// text inside an element and expands entities that a DOCTYPE declares without limit. None of our
// writers produces any of these.
namespace tarvo
{
// True when the bytes (up to the first zero byte, if any) are valid UTF-8.
bool isValidUtf8 (const void* data, size_t numBytes);

// True when the text may go to JUCE's XML parser: no DOCTYPE, and no processing instruction but
// the XML declaration at the very start. Only call it on valid UTF-8 text.
bool isParsableXml (const juce::String& text);

// The bytes as text when they are valid UTF-8 (a UTF-8 byte-order mark is dropped) or UTF-16 with
// a byte-order mark; nullopt otherwise.
std::optional<juce::String> textFromOutsideBytes (const juce::MemoryBlock& bytes);
} // namespace tarvo
