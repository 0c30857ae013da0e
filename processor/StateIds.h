#pragma once

#include <JuceHeader.h>

// Names used in the host state document and the preset files. Created once when the library
// loads; the texts are part of the stored format and never change.
namespace tarvo::stateIds
{
inline const juce::Identifier stateRootId { "TARVO" };
inline const juce::Identifier stateVersion { "stateVersion" };
inline const juce::Identifier vuCalibration { "vuCalibration" };
inline const juce::Identifier meterMode { "meterMode" };
inline const juce::Identifier meterMode2 { "meterMode2" };
inline const juce::Identifier levelMatchAB { "levelMatchAB" };
inline const juce::Identifier outputSafety { "outputSafety" };
inline const juce::Identifier instanceSerial { "instanceSerial" };
inline const juce::Identifier unitChosen { "unitChosen" };
inline const juce::Identifier tooltips { "tooltips" };
inline const juce::Identifier voicing { "voicing" };
inline const juce::Identifier MIDI { "MIDI" };
inline const juce::Identifier CC { "CC" };
inline const juce::Identifier number { "number" };
inline const juce::Identifier param { "param" };
inline const juce::Identifier uiScale { "uiScale" };
inline const juce::Identifier advancedOpen { "advancedOpen" };
inline const juce::Identifier SLOTS { "SLOTS" };
inline const juce::Identifier SLOT { "SLOT" };
inline const juce::Identifier activeSlot { "activeSlot" };
inline const juce::Identifier index { "index" };
inline const juce::Identifier trimDb { "trimDb" };
inline const juce::Identifier presetName { "presetName" };
inline const juce::Identifier presetRootId { "TARVO20PRESET" };

// The parameter state's own layout (juce::AudioProcessorValueTreeState): one "PARAM" child per
// parameter with its "id" and plain "value".
inline const juce::Identifier PARAM { "PARAM" };
inline const juce::Identifier id { "id" };
inline const juce::Identifier value { "value" };
} // namespace tarvo::stateIds
