#pragma once

#include <JuceHeader.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

struct TarvoProcessorTestAccess;

namespace tarvo
{
class ParameterWriter;

// Comparison slots A..D, a part of the processor: four complete snapshots of the parameters for
// A/B listening, with an optional loudness match so that a switch compares sound rather than level.
// A switch stores the live settings into the slot being left and recalls the other one as one undo
// step; an empty slot starts as a copy of the live settings. With the level match on, the new slot's
// trim is corrected half a second later towards the loudness heard before the switch.
//
// Threads: select, copyAToB and the level-match step run on the message thread; the host's state
// calls (any thread) save and restore the slots; the audio thread reads the active trim. The slot
// trees are guarded by a lock of their own, held only while they are touched: never across
// parameter writes or host calls, and no other lock is taken under it.
class ComparisonSlots
{
public:
    static constexpr int numSlots = 4;
    static constexpr float largestTrimDb = 12.0f; // the engine limits the slot trim to the same range

    // A recalled slot reaches the parameters through the writer's applyPresetTree (one undo step).
    // loudnessDb is the engine's latest output loudness, levelMatchOn the session's level-match switch.
    ComparisonSlots (const juce::AudioProcessor&, ParameterWriter&, const std::atomic<float>& loudnessDb,
                     const std::atomic<bool>& levelMatchOn);

    void select (int slotIndex); // clamped to 0..3
    void copyAToB();
    int activeSlotIndex() const noexcept { return activeSlot.load (std::memory_order_relaxed); }

    // Audio thread (lock-free): the active slot's level-match trim, dB.
    float activeTrimDb() const noexcept;

    // A level-match trim waits for its time (the timer has work), or its time has come.
    bool levelMatchPending() const noexcept { return levelMatchDeadlineMs.load() > 0.0; }
    bool levelMatchIsDue() const;
    // Timer step: moves the active slot's trim by the loudness difference between before and after
    // the switch.
    void applyLevelMatchTrim();

    // Host state, any thread. The "SLOTS" element of a saved state: the active slot takes the live
    // settings first, so the written slot always matches the saved parameters.
    juce::ValueTree stateElement();
    // Restored slots (an invalid tree is an empty slot); an absent active slot leaves it as it is.
    // A level-match trim still waiting is dropped: it was measured on the old settings.
    void restore (const std::array<juce::ValueTree, numSlots>& trees, const std::array<float, numSlots>& trimsDb,
                  std::optional<int> active);

private:
    const juce::AudioProcessor& processor;
    ParameterWriter& writer;
    const std::atomic<float>& loudnessDb;
    const std::atomic<bool>& levelMatchOn;

    // Guards slotTrees. Trees are replaced whole, never edited in place.
    mutable juce::CriticalSection slotLock;
    juce::ValueTree slotTrees[numSlots];
    std::atomic<float> trimDb[numSlots] {};
    std::atomic<int> activeSlot { 0 };

    float keptLoudnessDb = -100.0f; // message thread: the loudness heard before the last switch
    std::atomic<double> levelMatchDeadlineMs { 0.0 }; // millisecond counter; 0 = none pending. A restore on any thread disarms it.

    friend struct ::TarvoProcessorTestAccess; // the unit tests set and read trims and slot trees
};
} // namespace tarvo
