#pragma once

#include <JuceHeader.h>

#include <optional>

// Reading values back from a saved state, a slot or the MIDI map. A value that is not a finite
// number ("nan", "inf", "1e999", text that is no number at all) counts as absent, so it never
// reaches a parameter or a setting; a valid value converts the way juce::var converts it.
namespace tarvo
{
std::optional<double> readStoredNumber (const juce::var&);
// A number's text as juce::String::getDoubleValue reads it, also where the exponent has nine or more
// significant digits (JUCE's reader overflows an int on them): infinity of the number's sign, or
// zero for a negative exponent.
double readDecimalText (const juce::String&);
// Finite numbers beyond the float range come back as the largest float of their sign.
std::optional<float> readStoredFloat (const juce::var&);
std::optional<int> readStoredInt (const juce::var&);
// Besides numbers, the words juce::var reads as switches: "true", "yes", "false", "no".
std::optional<bool> readStoredBool (const juce::var&);

// True when a stored plain value still stands for the parameter's current normalised value
// (within 1e-6 once snapped to a legal value), so it can be written back with its own text.
bool storedValueStillHolds (const juce::RangedAudioParameter&, const juce::var& stored, float normalised);
} // namespace tarvo
