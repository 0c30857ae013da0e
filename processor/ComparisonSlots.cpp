// Comparison slots A..D: four complete snapshots of the parameters for A/B listening, with an
// optional loudness match so that a switch compares sound rather than level. Message thread only;
// the host's state calls share the slot trees, so every access to them holds stateLock for just
// that access (never across parameter writes).

#include "processor/TarvoProcessor.h"

namespace
{
constexpr int slotA = 0, slotB = 1;
constexpr double levelMatchDelayMs = 500.0; // lets the new slot's loudness reading settle
constexpr float quietestMatchedDb = -60.0f; // below this a reading is near silence: no match
constexpr float largestTrimDb = 12.0f;      // the engine limits the slot trim to the same range

bool onMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return true;
    jassertfalse; // slots are switched on the message thread only
    return false;
}
} // namespace

void TarvoProcessor::selectSlot (int slotIndex)
{
    if (! onMessageThread())
        return;

    const auto target = juce::jlimit (0, numSlots - 1, slotIndex);
    const auto left = activeSlot.load();
    if (target == left)
        return;

    const auto live = captureSlotTree ({});
    juce::ValueTree recalled;
    {
        const juce::ScopedLock sl (stateLock);
        slotTrees[left] = live;
        if (slotTrees[target].isValid())
            recalled = slotTrees[target];
        else
            slotTrees[target] = live; // first use: a copy of what is heard now, nothing changes
    }

    keptLoudnessDb = engine.loudnessDb.load();
    activeSlot.store (target);

    if (recalled.isValid())
        applyPresetTree (recalled);

    levelMatchDeadlineMs = levelMatchAB.load() ? juce::Time::getMillisecondCounterHiRes() + levelMatchDelayMs : 0.0;
    wakeTimer();
}

void TarvoProcessor::copySlotAToB()
{
    if (! onMessageThread())
        return;

    const auto active = activeSlot.load();
    juce::ValueTree slotBTree;
    {
        const juce::ScopedLock sl (stateLock);
        slotTrees[active] = captureSlotTree (slotTrees[active]);
        // An empty A gives B the live settings; A itself stays empty.
        slotTrees[slotB] = slotTrees[slotA].isValid() ? slotTrees[slotA].createCopy() : captureSlotTree ({});
        slotBTree = slotTrees[slotB];
    }
    trimDb[slotB].store (trimDb[slotA].load());

    if (active == slotB)
        applyPresetTree (slotBTree);
}

// Half a second after a switch: moves the active slot's trim by the loudness difference between
// before and after the switch. The engine measures after the trim, so the new slot then sounds as
// loud as the one that was left.
void TarvoProcessor::applyLevelMatchTrim()
{
    levelMatchDeadlineMs = 0.0;

    const auto current = engine.loudnessDb.load();
    if (! (keptLoudnessDb >= quietestMatchedDb && current >= quietestMatchedDb)) // also a reading that is no number
        return;

    auto& trim = trimDb[activeSlot.load()];
    trim.exchange (juce::jlimit (-largestTrimDb, largestTrimDb, trim.load() + keptLoudnessDb - current));
}
