#pragma once

#include "tests/support/PluginFixture.h"

#include <JuceHeader.h>

#include <memory>

// The processor's own state document ("TARVO") inside the state a host keeps for a loaded
// plug-in. CLAP hands the processor's bytes over as they are. JUCE's VST3 host keeps a
// "VST3PluginState" document whose "IComponent" child holds, in base 64, the component's state:
// the processor's bytes followed by data of JUCE's VST3 wrapper.
namespace tarvo::test
{
namespace detail
{
inline juce::MemoryBlock componentStateOf (const juce::XmlElement& vst3State)
{
    juce::MemoryBlock component;
    if (auto* child = vst3State.getChildByName ("IComponent"))
        component.fromBase64Encoding (child->getAllSubText());
    return component;
}

// Length of the processor's bytes at the start of a block: JUCE's XML chunk, an 8-byte header
// (magic number, text length), the text and a terminating zero.
inline size_t processorChunkLength (const juce::MemoryBlock& block)
{
    if (block.getSize() < 8)
        return 0;
    return 9 + (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + 4);
}
} // namespace detail

inline std::unique_ptr<juce::XmlElement> processorDocumentOf (Format format, const juce::MemoryBlock& hostState)
{
    auto bytes = hostState;
    if (format == Format::vst3)
    {
        const auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        if (outer == nullptr)
            return {};
        bytes = detail::componentStateOf (*outer);
    }
    return juce::AudioProcessor::getXmlFromBinary (bytes.getData(), (int) bytes.getSize());
}

// The host state with the component's bytes (VST3; CLAP: the state) replaced by the given ones,
// which need not be a state at all.
inline juce::MemoryBlock withComponentBytes (Format format, const juce::MemoryBlock& hostState,
                                             const juce::MemoryBlock& bytes)
{
    if (format == Format::clap)
        return bytes;
    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return {};
    auto* child = outer->getChildByName ("IComponent");
    child->deleteAllTextElements();
    child->addTextElement (bytes.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*outer, result);
    return result;
}

// The host state with the processor's document replaced; everything else stays as it was.
inline juce::MemoryBlock withProcessorDocument (Format format, const juce::MemoryBlock& hostState,
                                                const juce::XmlElement& document)
{
    juce::MemoryBlock processorBytes;
    juce::AudioProcessor::copyXmlToBinary (document, processorBytes);
    if (format == Format::clap)
        return processorBytes;

    auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return {};
    const auto component = detail::componentStateOf (*outer);
    const auto oldLength = std::min (detail::processorChunkLength (component), component.getSize());
    processorBytes.append (static_cast<const char*> (component.getData()) + oldLength, component.getSize() - oldLength);

    auto* child = outer->getChildByName ("IComponent");
    child->deleteAllTextElements();
    child->addTextElement (processorBytes.toBase64Encoding());
    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*outer, result);
    return result;
}
} // namespace tarvo::test
