#pragma once

#include <JuceHeader.h>

// Preset files: one "TARVO20PRESET" element whose attributes are the plain values of the
// parameters that presets carry, by parameter id, in host order; optional metadata attributes
// after them. Files are read as untrusted input (see presets/PresetDocument.h).
namespace tarvo
{
// Writes the processor's live parameter values, freshly converted, in host order.
bool writePresetDocument (const juce::File& file, const juce::AudioProcessor& processor);

// Lays the file's parameter values over the tree: only attributes that name one of its properties,
// read as numbers at float precision. A value that is not finite counts as absent. Failures and
// ignored values are logged; on failure the tree is untouched.
bool readPresetValues (const juce::File& file, juce::ValueTree& tree);

void logPresetSaveFailure (const juce::File& file);
} // namespace tarvo
