/*
 * Saves the session settings as attributes of a state root and restores them, each read going
 * through the stored-value reader for the setting's type.
 */
#include "processor/SessionSettings.h"

#include "processor/StateValues.h"

#include <type_traits>

namespace tarvo
{
namespace
{
template <typename T>
std::optional<T> readStored (const juce::var& stored)
{
    // The reader is chosen at compile time, and every type but bool and int (here only float) is
    // read as a float.
    if constexpr (std::is_same_v<T, bool>)
        return readStoredBool (stored);
    else if constexpr (std::is_same_v<T, int>)
        return readStoredInt (stored);
    else
        return readStoredFloat (stored);
}

template <typename T>
juce::var storedForm (T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<double> (value);
    else
        return value;
}
} // namespace

void SessionSettings::writeTo (juce::ValueTree& state) const
{
    forEach (*this, [&state] (const auto& setting) { state.setProperty (setting.key, storedForm (setting.load()), nullptr); });
}

void SessionSettings::readFrom (const juce::ValueTree& state)
{
    forEach (*this, [&state] (auto& setting)
    {
        using T = std::decay_t<decltype (setting.load())>;
        const auto value = readStored<T> (state[setting.key]);
        // A missing or unreadable attribute gives no value, so whenAbsent is used, or the setting
        // keeps its value when that is none; a saved voicing of 9 is clamped to 5.
        if (value.has_value() || setting.whenAbsent.has_value())
            setting.storeClamped (value.has_value() ? *value : *setting.whenAbsent);
    });
}
} // namespace tarvo
