/*
 * Keeps each parameter's last own value and the time it was set, and turns a restore into a
 * short-lived guard. armAfterRestore arms a guard when a recent own value differs from the
 * restored one. restoredValueFor answers host arrivals while a guard is armed, and tick ages each
 * guard from armed to ticked to idle. Every field is atomic, so these calls need no lock across
 * threads, and an index outside the list is ignored.
 */
#include "processor/HostEchoGuard.h"

#include "processor/ApproxEqual.h"

namespace tarvo
{
// A count of zero or less gives an empty list, so every index is ignored.
HostEchoGuard::HostEchoGuard (int numParameters)
    : slots (static_cast<size_t> (numParameters > 0 ? numParameters : 0))
{
}

HostEchoGuard::Slot* HostEchoGuard::slotFor (int index)
{
    return index >= 0 && static_cast<size_t> (index) < slots.size() ? &slots[static_cast<size_t> (index)] : nullptr;
}

void HostEchoGuard::noteOwnValue (int index, float value, double nowMs)
{
    auto* slot = slotFor (index);
    if (slot == nullptr)
        return;
    slot->own.store (value);
    slot->ownAtMs.store (nowMs);
    // A new value of the plug-in's own after the restore is the one the host must keep.
    if (slot->state.load() != static_cast<int> (State::idle) && ! approxEqual (value, slot->restored.load()))
        slot->state.store (static_cast<int> (State::idle));
}

void HostEchoGuard::armAfterRestore (int index, float restoredValue, double nowMs)
{
    auto* slot = slotFor (index);
    if (slot == nullptr)
        return;
    const auto own = slot->own.load();
    // The exchange clears the time, so one own value arms at most one restore. Example: own value
    // at 5000 ms and restore at 5600 ms gives 600 <= 1000, which is recent.
    const auto recent = nowMs - slot->ownAtMs.exchange (-1.0e12) <= recentMs;
    if (! recent || approxEqual (own, restoredValue))
    {
        slot->state.store (static_cast<int> (State::idle));
        return;
    }
    slot->stale.store (own);
    slot->restored.store (restoredValue);
    slot->state.store (static_cast<int> (State::armed)); // after the values it guards
}

std::optional<float> HostEchoGuard::restoredValueFor (int index, float arrivedValue)
{
    auto* slot = slotFor (index);
    if (slot == nullptr || slot->state.load() == static_cast<int> (State::idle))
        return std::nullopt;
    const auto restored = slot->restored.load();
    if (approxEqual (arrivedValue, restored))
        return std::nullopt;
    if (approxEqual (arrivedValue, slot->stale.load()))
    {
        // Putting a value back returns a ticked guard to armed, so the two-tick window starts
        // again.
        slot->state.store (static_cast<int> (State::armed)); // watch on: the host may hold more of it
        valuePutBack.store (true);
        return restored;
    }
    slot->state.store (static_cast<int> (State::idle));
    return std::nullopt;
}

bool HostEchoGuard::tick()
{
    for (auto& slot : slots)
    {
        auto ticked = static_cast<int> (State::ticked);
        // A guard already ticked goes idle; otherwise an armed one becomes ticked. One call moves
        // each guard only one step, so an armed guard lasts two ticks.
        if (! slot.state.compare_exchange_strong (ticked, static_cast<int> (State::idle)))
        {
            auto armed = static_cast<int> (State::armed);
            slot.state.compare_exchange_strong (armed, static_cast<int> (State::ticked));
        }
    }
    // The flag is read and cleared in one step, so each put-back is reported once.
    return valuePutBack.exchange (false);
}

bool HostEchoGuard::hasWork() const
{
    for (const auto& slot : slots)
        if (slot.state.load() != static_cast<int> (State::idle))
            return true;
    return false;
}
} // namespace tarvo
