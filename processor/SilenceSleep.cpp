/*
 * Tracks runs of exactly silent input and output across blocks and decides when the engine may
 * sleep: updateWish runs before the engine's update, skipBlockWhileAsleep after it while asleep,
 * and settle after the engine ran.
 */
#include "processor/SilenceSleep.h"

#include "engine/Engine.h"
#include "processor/Silence.h"

namespace tarvo
{
void SilenceSleep::reset() noexcept
{
    restRunSamples = 0;
    silentRunSamples = 0;
    sleeping = false;
}

bool SilenceSleep::updateWish (Engine& engine, bool inputSilent, int numSamples, double sampleRate) noexcept
{
    silentRunSamples = inputSilent ? silentRunSamples + numSamples : 0;
    if (! inputSilent)
        sleeping = false;

    // At 48 kHz this needs 48000 silent input samples, plus 24000 silent output samples the first
    // time; once asleep, the output run is not needed again.
    const bool wish = inputSilent && silentRunSamples >= sleepAfterSilentInputSamples (sampleRate)
                   && (sleeping || restRunSamples >= sleepAfterSilentOutputSamples (sampleRate));
    if (wish)
        engine.captureRestState();
    return wish;
}

bool SilenceSleep::skipBlockWhileAsleep (Engine& engine, int numSamples) noexcept
{
    if (! engine.isAtRest())
    {
        sleeping = false;
        return false;
    }
    engine.skipBlock (numSamples);
    return true;
}

void SilenceSleep::settle (const Engine& engine, bool wishedToSleep, bool outputSilent, int numSamples) noexcept
{
    restRunSamples = outputSilent ? restRunSamples + numSamples : 0;
    if (wishedToSleep && outputSilent && engine.isAtRest())
        sleeping = true;
}
} // namespace tarvo
