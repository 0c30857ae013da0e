#include "engine/UnitVariation.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cstdint>

namespace tarvo
{
UnitVariation drawUnitVariation (int tolerance, int serial, int channel) noexcept
{
    UnitVariation delta {};   // "Off" and the nominal unit: no deviation
    const float amplitude = tolerance >= 2 ? 3.0f : 1.0f;   // "Vintage" triples "Light"

    if (tolerance <= 0 || serial == unitSerials::matchedPair)
        return delta;

    if (serial == unitSerials::warmLeftSide)
    {
        if (channel == 0)
            delta = { 0.0f, -0.4f * amplitude, 0.0f, amplitude, amplitude, 0.6f * amplitude };
        return delta;
    }

    // 1967 and 2020 are the same unit; its parts are drawn from the old number.
    const int64_t seed = unitSerials::shown (serial) == unitSerials::vintageWorn ? unitSerials::retired : serial;
    juce::Random random (static_cast<juce::int64> (channel + 2 * seed + 2020));

    for (auto& d : delta)
        d = (2.0f * std::min (random.nextFloat(), 0.99999988f) - 1.0f) * amplitude;

    return delta;
}
} // namespace tarvo
