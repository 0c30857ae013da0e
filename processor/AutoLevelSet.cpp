// The automatic level set behind the AUTO button: the engine measures on the audio thread, the
// processor's timer takes the results and writes "input" and then "output" / "output2" as ordinary
// gestures, so hosts record them like user edits. Message thread, apart from headroomReferenceDb.

#include "processor/TarvoProcessor.h"

#include "engine/EraTable.h"
#include "parameters/ParameterIds.h"

#include <cmath>
#include <iterator>

namespace
{
namespace ids = tarvo::paramIds;

constexpr float silentInputDb = -80.0f;  // a quieter measurement is taken as no signal: nothing is set
constexpr float inputMinDb = 0.0f, inputMaxDb = 48.0f;
constexpr float inputCentreDb = 24.0f;   // the engine's input gain is input - 24 dB (+ the era's offset)
constexpr float outputLimitDb = 24.0f;
constexpr float movedTolerance = 1.0e-4f; // a cancel leaves a level that moved no more than this
constexpr int dualUnitSerial = 1;

const char* const savedLevelIds[] = { ids::input, ids::output, ids::output2 }; // the order of autoSetSaved

int eraIndex (float plainEra) { return tarvo::clampEra (juce::roundToInt (plainEra)); }
} // namespace

void TarvoProcessor::beginAutoSet()
{
    for (size_t i = 0; i < std::size (savedLevelIds); ++i)
        autoSetSaved[i] = plainValueOf (savedLevelIds[i]);

    engine.requestHeadroomMeasurement();
    wakeTimer();
}

void TarvoProcessor::cancelAutoSet()
{
    engine.cancelMeasurements(); // a result still on its way is never handed out

    for (size_t i = 0; i < std::size (savedLevelIds); ++i)
        if (std::abs (plainValueOf (savedLevelIds[i]) - autoSetSaved[i]) > movedTolerance)
            setPlainValue (savedLevelIds[i], autoSetSaved[i]);
}

bool TarvoProcessor::isAutoSetMeasuring() const { return engine.isMeasuring(); }

// Any thread: reads the value handles only.
float TarvoProcessor::headroomReferenceDb (int unit) const
{
    if (rawParameters.of<ids::headroomAuto>()->load() <= 0.5f)
        return rawParameters.of<ids::headroom>()->load();

    const auto* era = unit == 2 ? rawParameters.of<ids::era2>() : rawParameters.of<ids::era>();
    return tarvo::kEraDefaultHeadroomDb[eraIndex (era->load())];
}

// Timer step: the measured input level becomes the input drive that brings it to the headroom
// reference; then, unless the output is not the compressed signal (delta, side-chain listen), the
// loudness measurement follows.
bool TarvoProcessor::applyAutoHeadroomResult()
{
    float levelDb = 0.0f;
    if (! engine.takeHeadroomResult (levelDb))
        return false;
    if (! (levelDb >= silentInputDb)) // silence (or no number): the set ends here
        return false;

    const auto era = eraIndex (plainValueOf (ids::era));
    const auto eraInputOffsetDb = tarvo::kEraTable[era][0];
    const auto input = juce::jlimit (inputMinDb, inputMaxDb,
                                     headroomReferenceDb (1) + inputCentreDb - levelDb - eraInputOffsetDb);
    setPlainValue (ids::input, input);

    if (plainValueOf (ids::delta) < 0.5f && plainValueOf (ids::scListen) < 0.5f)
        engine.requestAutoGainMeasurement();
    return true;
}

// Timer step: moves the output level(s) by the measured loudness change. Linked or single units
// move "output"; unlinked Parallel moves "output" and "output2"; unlinked Serial only "output2".
bool TarvoProcessor::applyAutoGainResult()
{
    float offsetDb = 0.0f;
    if (! engine.takeAutoGainResult (offsetDb))
        return false;

    const auto dualUnit = juce::roundToInt (plainValueOf (ids::dualUnit));
    const bool unlinked = dualUnit != 0 && plainValueOf (ids::unitLink) < 0.5f;

    const auto move = [this, offsetDb] (const char* id)
    {
        setPlainValue (id, juce::jlimit (-outputLimitDb, outputLimitDb, plainValueOf (id) + offsetDb));
    };
    if (! (unlinked && dualUnit == dualUnitSerial))
        move (ids::output);
    if (unlinked)
        move (ids::output2);
    return true;
}
