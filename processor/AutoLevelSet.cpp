#include "processor/AutoLevelSet.h"

#include "engine/Engine.h"
#include "engine/EraTable.h"
#include "parameters/ParameterIds.h"
#include "processor/ParameterWriter.h"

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

const char* const savedLevelIds[] = { ids::input, ids::output, ids::output2 }; // the order of AutoLevelSet::saved

int eraIndex (float plainEra) { return tarvo::clampEra (juce::roundToInt (plainEra)); }
} // namespace

namespace tarvo
{
AutoLevelSet::AutoLevelSet (ParameterWriter& writerToUse, Engine& engineToUse, const ParameterHandles& valuesToUse)
    : writer (writerToUse), engine (engineToUse), values (valuesToUse)
{
}

void AutoLevelSet::begin()
{
    for (size_t i = 0; i < std::size (savedLevelIds); ++i)
        saved[i] = writer.plainValueOf (savedLevelIds[i]);

    engine.requestHeadroomMeasurement();
    writer.wakeTimer();
}

void AutoLevelSet::cancel()
{
    engine.cancelMeasurements(); // a result still on its way is never handed out

    for (size_t i = 0; i < std::size (savedLevelIds); ++i)
        if (std::abs (writer.plainValueOf (savedLevelIds[i]) - saved[i]) > movedTolerance)
            writer.setPlainValue (savedLevelIds[i], saved[i]);
}

bool AutoLevelSet::isMeasuring() const { return engine.isMeasuring(); }

// Any thread: reads the value handles only.
float AutoLevelSet::headroomReferenceDb (int unit) const
{
    if (values.of<ids::headroomAuto>()->load() <= 0.5f)
        return values.of<ids::headroom>()->load();

    const auto* era = unit == 2 ? values.of<ids::era2>() : values.of<ids::era>();
    return kEraDefaultHeadroomDb[eraIndex (era->load())];
}

// Timer step: the measured input level becomes the input drive that brings it to the headroom
// reference; then, unless the output is not the compressed signal (delta, side-chain listen), the
// loudness measurement follows.
bool AutoLevelSet::applyHeadroomResult()
{
    float levelDb = 0.0f;
    if (! engine.takeHeadroomResult (levelDb))
        return false;
    if (! (levelDb >= silentInputDb)) // silence (or no number): the set ends here
        return false;

    const auto era = eraIndex (writer.plainValueOf (ids::era));
    const auto eraInputOffsetDb = kEraTable[era][0];
    const auto input = juce::jlimit (inputMinDb, inputMaxDb,
                                     headroomReferenceDb (1) + inputCentreDb - levelDb - eraInputOffsetDb);
    writer.setPlainValue (ids::input, input);

    if (writer.plainValueOf (ids::delta) < 0.5f && writer.plainValueOf (ids::scListen) < 0.5f)
        engine.requestAutoGainMeasurement();
    return true;
}

// Timer step: moves the output level(s) by the measured loudness change. Linked or single units
// move "output"; unlinked Parallel moves "output" and "output2"; unlinked Serial only "output2".
bool AutoLevelSet::applyGainResult()
{
    float offsetDb = 0.0f;
    if (! engine.takeAutoGainResult (offsetDb))
        return false;

    const auto dualUnit = juce::roundToInt (writer.plainValueOf (ids::dualUnit));
    const bool unlinked = dualUnit != 0 && writer.plainValueOf (ids::unitLink) < 0.5f;

    const auto move = [this, offsetDb] (const char* id)
    {
        writer.setPlainValue (id, juce::jlimit (-outputLimitDb, outputLimitDb, writer.plainValueOf (id) + offsetDb));
    };
    if (! (unlinked && dualUnit == dualUnitSerial))
        move (ids::output);
    if (unlinked)
        move (ids::output2);
    return true;
}
} // namespace tarvo
