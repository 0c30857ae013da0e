/*
 * Metadata lives as three root attributes. Reading goes through parsePresetFileXml. Writing parses
 * the file, sets the attributes, writes the whole document back, then drops that path's cache
 * entry.
 */
#include "presets/PresetMeta.h"

#include "presets/PresetDocument.h"
#include "presets/PresetMetaCache.h"

namespace tarvo
{
namespace
{
constexpr const char* categoryAttribute = "presetCategory";
constexpr const char* tagsAttribute = "presetTags";
constexpr const char* descriptionAttribute = "presetDescription";
} // namespace

PresetMeta readPresetMeta (const juce::File& file)
{
    const auto xml = parsePresetFileXml (file);
    return xml != nullptr ? presetMetaOf (*xml) : PresetMeta {};
}

PresetMeta presetMetaOf (const juce::XmlElement& root)
{
    PresetMeta meta;
    // Without the attribute the category keeps PresetMeta's default "User".
    if (root.hasAttribute (categoryAttribute))
        meta.category = root.getStringAttribute (categoryAttribute); // an empty category stays empty
    meta.tags = parseTags (root.getStringAttribute (tagsAttribute));
    meta.description = root.getStringAttribute (descriptionAttribute);
    return meta;
}

bool writePresetMeta (const juce::File& file, const PresetMeta& meta)
{
    const auto xml = parsePresetFileXml (file);
    if (xml == nullptr)
        return false;

    xml->setAttribute (categoryAttribute, meta.category);
    // Joined with "," here, the tags are split again by parseTags when the file is next read.
    xml->setAttribute (tagsAttribute, meta.tags.joinIntoString (","));
    xml->setAttribute (descriptionAttribute, meta.description.trim());
    const auto written = xml->writeTo (file); // through a temporary file beside it
    forgetPresetMeta (file); // its time may not have moved on within the clock's resolution
    return written;
}

juce::StringArray parseTags (const juce::String& text)
{
    juce::StringArray tags;
    for (const auto& piece : juce::StringArray::fromTokens (text, ",;", ""))
    {
        // Example: " Rock; drums,rock" gives "rock" and then "drums".
        const auto tag = piece.trim().toLowerCase();
        if (tag.isNotEmpty())
            tags.addIfNotAlreadyThere (tag);
    }
    return tags;
}
} // namespace tarvo
