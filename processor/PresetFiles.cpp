/*
 * Writes and reads preset files as one XML element whose attributes are plain parameter values
 * keyed by id. Writing walks the processor's ranged parameters; reading lays finite numbers over
 * an existing tree. Failures are logged with the quoted file name.
 */
#include "processor/PresetFiles.h"

#include "presets/PresetDocument.h"
#include "processor/StateValues.h"
#include "presets/PresetExclusions.h"
#include "base/LogWriter.h"

#include <cmath>

namespace
{
juce::String quotedFileName (const juce::File& file)
{
    return "\"" + file.getFileName() + "\"";
}

void logPresetReadFailure (const juce::File& file)
{
    // An existing file that fails here did not parse or lacks the preset root; an absent one is
    // reported missing.
    const auto reason = file.existsAsFile() ? "not a TARVO-20 preset" : "missing";
    tarvo::writeLog ("preset: could not read " + quotedFileName (file) + " (" + reason + ")");
}
} // namespace

namespace tarvo
{
bool writePresetDocument (const juce::File& file, const juce::AudioProcessor& processor)
{
    juce::XmlElement root (presetRootTag);
    for (auto* p : processor.getParameters())
        if (auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (p))
            if (! isExcludedFromPresets (parameter->paramID))
                root.setAttribute (parameter->paramID, static_cast<double> (parameter->convertFrom0to1 (parameter->getValue())));
    return root.writeTo (file);
}

bool readPresetValues (const juce::File& file, juce::ValueTree& tree)
{
    const auto xml = parsePresetFileXml (file);
    if (xml == nullptr || ! hasPresetRoot (*xml))
    {
        logPresetReadFailure (file);
        return false;
    }

    int ignored = 0;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        const juce::Identifier id (xml->getAttributeName (i));
        // Attributes with no matching tree property, metadata included, are skipped and not
        // counted as ignored.
        if (! tree.hasProperty (id))
            continue;

        // Narrowed to float first, so the finiteness check tests the value that gets stored;
        // non-finite ones are counted, not written.
        const auto value = static_cast<float> (readDecimalText (xml->getAttributeValue (i)));
        if (std::isfinite (value))
            tree.setProperty (id, static_cast<double> (value), nullptr);
        else
            ++ignored;
    }

    if (ignored > 0)
        writeLog ("preset: ignored " + juce::String (ignored) + " value(s) that are not numbers in " + quotedFileName (file));
    return true;
}

void logPresetSaveFailure (const juce::File& file)
{
    writeLog ("preset: could not save " + quotedFileName (file) + " (folder not writable?)");
}
} // namespace tarvo
