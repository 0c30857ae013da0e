/*
 * Builds in memory one preset file for each way the reader refuses a file, each with a label.
 * Tests can then feed every case to a loader and check that none is accepted.
 */
#pragma once

#include <JuceHeader.h>

#include <vector>

// ".tarvo20" files that no loader accepts, one of each kind the preset reader refuses.
namespace tarvo::test
{
struct UnreadablePreset
{
    const char* what;
    juce::MemoryBlock bytes;
};

inline std::vector<UnreadablePreset> unreadablePresets()
{
    // Copies the string's UTF-8 bytes without a trailing null, so each block holds exactly the
    // file's text and nothing more.
    const auto text = [] (const juce::String& s) { return juce::MemoryBlock (s.toRawUTF8(), s.getNumBytesAsUTF8()); };
    const juce::String head ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    auto invalidUtf8 = text (head + "<TARVO20PRESET input=\"3\" presetDescription=\"");
    // These bytes are appended raw rather than through juce::String, so they reach the attribute
    // value unchanged and only the encoding is wrong.
    invalidUtf8.append ("\xff\xfe\xc3", 3);
    invalidUtf8.append ("\"/>\n", 4);
    return {
        { "over 1 MiB", text (head + "<TARVO20PRESET input=\"3\" presetDescription=\""
                              + juce::String::repeatedString ("x", 1024 * 1024) + "\"/>\n") },
        { "DOCTYPE", text (head + "<!DOCTYPE TARVO20PRESET [<!ENTITY x \"3\">]>\n<TARVO20PRESET input=\"3\"/>\n") },
        { "invalid UTF-8", invalidUtf8 },
        { "not a preset document", text (head + "<PROPERTIES input=\"3\"/>\n") },
    };
}
} // namespace tarvo::test
