// Preset files: one "TARVO20PRESET" element whose attributes are the plain values of the
// parameters that presets carry, by parameter id, in host order; optional metadata attributes
// after them. Files are read as untrusted input (see presets/PresetDocument.h).
#include "processor/TarvoProcessor.h"

#include "presets/PresetDocument.h"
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
    const auto reason = file.existsAsFile() ? "not a TARVO-20 preset" : "missing";
    tarvo::writeLog ("preset: could not read " + quotedFileName (file) + " (" + reason + ")");
}
} // namespace

juce::ValueTree TarvoProcessor::defaultPresetTree() const
{
    juce::ValueTree tree ("SLOT");
    for (auto* p : getParameters())
        if (auto* parameter = dynamic_cast<const juce::RangedAudioParameter*> (p))
            if (! tarvo::isExcludedFromPresets (parameter->getParameterID()))
                tree.setProperty (parameter->getParameterID(),
                                  static_cast<double> (parameter->convertFrom0to1 (parameter->getDefaultValue())),
                                  nullptr);
    return tree;
}

// The live values, freshly converted from the parameters, in host order.
bool TarvoProcessor::writePresetDocument (const juce::File& file) const
{
    const auto live = captureSlotTree ({});
    juce::XmlElement root (tarvo::presetRootTag);
    for (int i = 0; i < live.getNumProperties(); ++i)
    {
        const auto id = live.getPropertyName (i);
        if (! tarvo::isExcludedFromPresets (id.toString()))
            root.setAttribute (id, static_cast<double> (live[id]));
    }
    return root.writeTo (file);
}

// Lays the file's parameter values over the tree: only attributes that name one of its properties,
// read as numbers at float precision. A value that is not finite counts as absent. Failures and
// ignored values are logged; on failure the tree is untouched.
bool TarvoProcessor::readPresetValues (const juce::File& file, juce::ValueTree& tree) const
{
    const auto xml = tarvo::parsePresetFileXml (file);
    if (xml == nullptr || ! tarvo::hasPresetRoot (*xml))
    {
        logPresetReadFailure (file);
        return false;
    }

    int ignored = 0;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
    {
        const juce::Identifier id (xml->getAttributeName (i));
        if (! tree.hasProperty (id))
            continue;

        const auto value = static_cast<float> (xml->getAttributeValue (i).getDoubleValue());
        if (std::isfinite (value))
            tree.setProperty (id, static_cast<double> (value), nullptr);
        else
            ++ignored;
    }

    if (ignored > 0)
        tarvo::writeLog ("preset: ignored " + juce::String (ignored) + " value(s) that are not numbers in "
                         + quotedFileName (file));
    return true;
}

void TarvoProcessor::logPresetSaveFailure (const juce::File& file)
{
    tarvo::writeLog ("preset: could not save " + quotedFileName (file) + " (folder not writable?)");
}

bool TarvoProcessor::savePresetFile (const juce::File& file)
{
    if (writePresetDocument (file))
        return true;
    logPresetSaveFailure (file);
    return false;
}

bool TarvoProcessor::loadPresetFile (const juce::File& file)
{
    auto tree = defaultPresetTree();
    if (! readPresetValues (file, tree))
        return false;

    applyPresetTree (tree);
    rescanUserPresets();
    setCurrentPreset (combinedIndexOf (file), file.getFileNameWithoutExtension());
    return true;
}
