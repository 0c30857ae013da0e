#include "processor/TarvoProcessor.h"

#include "processor/Silence.h"

// The engine sleeps through long digital silence: after enough silent input (and, the first time,
// enough silent output) a block snapshots the engine before it runs; when the block changed
// nothing, later silent blocks skip the engine and only advance its counters. Audio thread.

// Before the engine is updated: counts the silent run and returns whether this block wishes to
// sleep, in which case the engine's rest state is captured now.
bool TarvoProcessor::updateSleepWish (bool inputSilent, int numSamples)
{
    silentRunSamples = inputSilent ? silentRunSamples + numSamples : 0;
    if (! inputSilent)
        sleeping = false;

    const auto rate = getSampleRate();
    const bool wish = inputSilent && silentRunSamples >= tarvo::sleepAfterSilentInputSamples (rate)
                   && (sleeping || restRunSamples >= tarvo::sleepAfterSilentOutputSamples (rate));
    if (wish)
        engine.captureRestState();
    return wish;
}

// While asleep, after the engine's update: skips the block when nothing in the engine moved
// (the buffer stays the silence it came as) and returns true; otherwise wakes up.
bool TarvoProcessor::skipBlockWhileAsleep (int numSamples)
{
    if (! engine.isAtRest())
    {
        sleeping = false;
        return false;
    }
    engine.skipBlock (numSamples);
    grDb.store (0.0f);
    rmsLevel.store (0.0f);
    return true;
}

// After the engine ran: counts the silent output run and falls asleep when the block wished to
// and left the engine exactly as the snapshot found it.
void TarvoProcessor::settleSleep (bool wishedToSleep, bool outputSilent, int numSamples)
{
    restRunSamples = outputSilent ? restRunSamples + numSamples : 0;
    if (wishedToSleep && outputSilent && engine.isAtRest())
        sleeping = true;
}
