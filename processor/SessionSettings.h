#pragma once

#include <JuceHeader.h>

#include "engine/UnitSerials.h"
#include "processor/StateIds.h"

#include <atomic>
#include <limits>
#include <optional>

namespace tarvo
{
// A setting that is kept with the host session but is no parameter. It is an atomic: the editor
// and the state restore write it, any thread reads it. It is saved under its key and clamped to its
// range whenever a value comes from outside (a saved state, a caller's request).
template <typename T>
class SessionValue : public std::atomic<T>
{
public:
    SessionValue (const juce::Identifier& keyToUse, T initial, std::optional<T> whenAbsentToUse,
                  T lowestToUse = std::numeric_limits<T>::lowest(), T highestToUse = std::numeric_limits<T>::max())
        : std::atomic<T> (initial), key (keyToUse), whenAbsent (whenAbsentToUse), lowest (lowestToUse), highest (highestToUse)
    {
    }

    using std::atomic<T>::operator=;

    T clamp (T value) const { return juce::jlimit (lowest, highest, value); }
    void storeClamped (T value) { this->store (clamp (value)); }

    const juce::Identifier& key;
    const std::optional<T> whenAbsent; // what a saved state without this key gives; none: the value stays
    const T lowest, highest;
};

// Every setting of the session that is no parameter, in the order the host state writes them.
// New instances start from the first value; a saved state that lacks a setting (or holds no
// readable value for it) gives the second.
struct SessionSettings
{
    static constexpr float smallestUiScale = 0.75f, largestUiScale = 2.0f;

    SessionValue<int> vuCalibration { stateIds::vuCalibration, 0, 0, 0, 4 }; // the five 0 VU references
    // 0 gain reduction, 1 and 2 output level (0 VU = +8 / +4 dB), 3 off; one per unit.
    SessionValue<int> meterMode { stateIds::meterMode, 0, 0, 0, 3 };
    SessionValue<int> meterMode2 { stateIds::meterMode2, 0, 0, 0, 3 };
    SessionValue<bool> levelMatchAB { stateIds::levelMatchAB, false, false };
    SessionValue<bool> outputSafety { stateIds::outputSafety, false, false };
    SessionValue<int> instanceSerial { stateIds::instanceSerial, tarvo::unitSerials::lightDrift, std::nullopt }; // the unit this instance drew
    SessionValue<bool> unitChosen { stateIds::unitChosen, false, true }; // sessions from before the choice keep their unit
    SessionValue<bool> tooltips { stateIds::tooltips, true, true };
    SessionValue<int> voicing { stateIds::voicing, 5, 1, 1, 5 }; // sessions from before the voicings play the first
    SessionValue<float> uiScale { stateIds::uiScale, 1.0f, 1.0f, smallestUiScale, largestUiScale };
    SessionValue<bool> advancedOpen { stateIds::advancedOpen, false, false };

    // Sets every setting as an attribute of the host state's root, in the order above.
    void writeTo (juce::ValueTree& state) const;
    // Takes every setting from a restored root, each clamped to its range.
    void readFrom (const juce::ValueTree& state);

private:
    template <typename Settings, typename Visit>
    static void forEach (Settings& settings, Visit&& visit)
    {
        visit (settings.vuCalibration);
        visit (settings.meterMode);
        visit (settings.meterMode2);
        visit (settings.levelMatchAB);
        visit (settings.outputSafety);
        visit (settings.instanceSerial);
        visit (settings.unitChosen);
        visit (settings.tooltips);
        visit (settings.voicing);
        visit (settings.uiScale);
        visit (settings.advancedOpen);
    }
};
} // namespace tarvo
