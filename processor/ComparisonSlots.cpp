#include "processor/ComparisonSlots.h"

#include "processor/ParameterWriter.h"
#include "processor/SlotTrees.h"
#include "processor/StateIds.h"

namespace
{
constexpr int slotA = 0, slotB = 1;
constexpr double levelMatchDelayMs = 500.0; // lets the new slot's loudness reading settle
constexpr float quietestMatchedDb = -60.0f; // below this a reading is near silence: no match

bool onMessageThread()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return true;
    jassertfalse; // slots are switched on the message thread only
    return false;
}
} // namespace

namespace tarvo
{
ComparisonSlots::ComparisonSlots (const juce::AudioProcessor& processorToUse, ParameterWriter& writerToUse,
                                  const std::atomic<float>& loudnessDbToUse, const std::atomic<bool>& levelMatchOnToUse)
    : processor (processorToUse),
      writer (writerToUse),
      loudnessDb (loudnessDbToUse),
      levelMatchOn (levelMatchOnToUse)
{
}

void ComparisonSlots::select (int slotIndex)
{
    if (! onMessageThread())
        return;

    const auto target = juce::jlimit (0, numSlots - 1, slotIndex);
    const auto left = activeSlot.load();
    if (target == left)
        return;

    const auto live = captureSlotTree (processor, {});
    juce::ValueTree recalled;
    {
        const juce::ScopedLock sl (slotLock);
        slotTrees[left] = live;
        if (slotTrees[target].isValid())
            recalled = slotTrees[target];
        else
            slotTrees[target] = live; // first use: a copy of what is heard now, nothing changes
    }

    keptLoudnessDb = loudnessDb.load();
    activeSlot.store (target);

    if (recalled.isValid())
        writer.applyPresetTree (recalled);

    levelMatchDeadlineMs = levelMatchOn.load() ? juce::Time::getMillisecondCounterHiRes() + levelMatchDelayMs : 0.0;
    writer.wakeTimer();
}

void ComparisonSlots::copyAToB()
{
    if (! onMessageThread())
        return;

    const auto active = activeSlot.load();
    juce::ValueTree slotBTree;
    {
        const juce::ScopedLock sl (slotLock);
        slotTrees[active] = captureSlotTree (processor, slotTrees[active]);
        // An empty A gives B the live settings; A itself stays empty.
        slotTrees[slotB] = slotTrees[slotA].isValid() ? slotTrees[slotA].createCopy() : captureSlotTree (processor, {});
        slotBTree = slotTrees[slotB];
    }
    trimDb[slotB].store (trimDb[slotA].load());

    if (active == slotB)
        writer.applyPresetTree (slotBTree);
}

float ComparisonSlots::activeTrimDb() const noexcept
{
    return trimDb[juce::jlimit (0, numSlots - 1, activeSlot.load (std::memory_order_relaxed))].load();
}

bool ComparisonSlots::levelMatchIsDue() const
{
    const auto deadline = levelMatchDeadlineMs.load();
    return deadline > 0.0 && juce::Time::getMillisecondCounterHiRes() >= deadline;
}

// Half a second after a switch. The engine measures after the trim, so the new slot then sounds as
// loud as the one that was left.
void ComparisonSlots::applyLevelMatchTrim()
{
    levelMatchDeadlineMs = 0.0;

    const auto current = loudnessDb.load();
    if (! (keptLoudnessDb >= quietestMatchedDb && current >= quietestMatchedDb)) // also a reading that is no number
        return;

    auto& trim = trimDb[activeSlot.load()];
    trim.exchange (juce::jlimit (-largestTrimDb, largestTrimDb, trim.load() + keptLoudnessDb - current));
}

juce::ValueTree ComparisonSlots::stateElement()
{
    juce::ValueTree slots (stateIds::SLOTS);
    const juce::ScopedLock sl (slotLock);
    const auto active = activeSlot.load();
    slotTrees[active] = captureSlotTree (processor, slotTrees[active]);

    slots.setProperty (stateIds::activeSlot, active, nullptr);
    for (int i = 0; i < numSlots; ++i)
    {
        if (! slotTrees[i].isValid())
            continue;
        auto slot = slotTrees[i].createCopy();
        slot.setProperty (stateIds::index, i, nullptr);
        slot.setProperty (stateIds::trimDb, static_cast<double> (trimDb[i].load()), nullptr);
        slots.appendChild (slot, nullptr);
    }
    return slots;
}

void ComparisonSlots::restore (const std::array<juce::ValueTree, numSlots>& trees, const std::array<float, numSlots>& trimsDb,
                               std::optional<int> active)
{
    const juce::ScopedLock sl (slotLock);
    for (size_t i = 0; i < trees.size(); ++i)
    {
        slotTrees[i] = trees[i];
        trimDb[i].store (trimsDb[i]);
    }
    if (active.has_value())
        activeSlot.store (*active);
    levelMatchDeadlineMs.store (0.0); // a trim measured on the old settings must not land on the new ones
}
} // namespace tarvo
