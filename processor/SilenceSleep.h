#pragma once

#include <JuceHeader.h>

struct TarvoProcessorTestAccess;

namespace tarvo
{
class Engine;

// The engine sleeps through long digital silence: after enough silent input (and, the first time,
// enough silent output) a block snapshots the engine before it runs; when the block changed
// nothing, later silent blocks skip the engine and only advance its counters. A part of the
// processor's block path; audio thread only (reset by prepareToPlay).
class SilenceSleep
{
public:
    void reset() noexcept;

    // Before the engine is updated: counts the silent run and returns whether this block wishes to
    // sleep, in which case the engine's rest state is captured now.
    bool updateWish (Engine& engine, bool inputSilent, int numSamples, double sampleRate) noexcept;

    // While asleep, after the engine's update: skips the block when nothing in the engine moved
    // (the buffer stays the silence it came as) and returns true; otherwise wakes up.
    bool skipBlockWhileAsleep (Engine& engine, int numSamples) noexcept;

    // After the engine ran: counts the silent output run and falls asleep when the block wished to
    // and left the engine exactly as the snapshot found it.
    void settle (const Engine& engine, bool wishedToSleep, bool outputSilent, int numSamples) noexcept;

    bool isSleeping() const noexcept { return sleeping; }

private:
    juce::int64 silentRunSamples = 0; // current run of exactly silent input
    juce::int64 restRunSamples = 0;   // current run of exactly silent output
    bool sleeping = false;            // silent blocks skip the engine

    friend struct ::TarvoProcessorTestAccess; // the unit tests look at the silent run
};
} // namespace tarvo
