#pragma once

#include "base/LogWriter.h"
#include "processor/TarvoProcessor.h"

#include <JuceHeader.h>

namespace tarvo::test
{
// A host state chunk holding this XML text, framed the way the processor frames its own.
inline juce::MemoryBlock chunkOf (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
    return block;
}

inline void restore (TarvoProcessor& processor, const juce::MemoryBlock& chunk)
{
    processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
}

inline void restore (TarvoProcessor& processor, const juce::String& xmlText) { restore (processor, chunkOf (xmlText)); }

inline std::unique_ptr<juce::XmlElement> documentOf (TarvoProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
}

// The "value" text of every PARAM child, by id.
inline juce::StringPairArray paramTexts (const juce::XmlElement& document)
{
    juce::StringPairArray texts;
    for (auto* param : document.getChildWithTagNameIterator ("PARAM"))
        texts.set (param->getStringAttribute ("id"), param->getStringAttribute ("value"));
    return texts;
}

// Every parameter's value text, in host order.
inline juce::StringArray parameterTexts (TarvoProcessor& processor)
{
    juce::StringArray texts;
    for (auto* p : processor.getParameters())
        texts.add (p->getCurrentValueAsText());
    return texts;
}

inline juce::StringArray logLines()
{
    juce::StringArray lines;
    tarvo::logFile().readLines (lines);
    lines.removeEmptyStrings();
    return lines;
}

// A log line without its "YYYY-MM-DD HH:MM:SS " timestamp.
inline juce::String messageOf (const juce::String& logLine) { return logLine.substring (20); }
} // namespace tarvo::test
