#pragma once

#include <atomic>
#include <optional>
#include <vector>

namespace tarvo
{
// The VST3 wrapper hands every value the plug-in sets itself to the host (performEdit), and a host
// may hold it in a queue before it passes it back to the plug-in: Ardour sends it back with its next
// process cycle, and a restore in between clears nothing. A value the plug-in set just before a
// host's state restore can so come back after the restore and overwrite the restored one. This
// remembers the plug-in's own recent values; a restore that replaces one arms a guard for that
// parameter, which tells the plug-in to put the restored value back should the old one arrive, for
// two timer ticks after the restore or the last value put back (such a queue is passed on long
// before).
//
// Parameters by their index in the processor's list; values normalised.
class HostEchoGuard
{
public:
    explicit HostEchoGuard (int numParameters);

    // Message thread, outside restores: a value the host was told of as the plug-in's own.
    void noteOwnValue (int index, float value, double nowMs);

    // The restore (any thread), for each parameter once its value is in place.
    void armAfterRestore (int index, float restoredValue, double nowMs);

    // Any thread, a value that arrived from the host: the restored value to put back when the
    // arrival is the plug-in's own value from before the restore. Any other value the host sets
    // ends the guard; the restored value itself leaves it as it is.
    std::optional<float> restoredValueFor (int index, float arrivedValue);

    bool hasWork() const;

    // Message thread, once a tick: ends each guard on the second tick after it was armed or last
    // put a value back. Returns whether a value was put back since the last tick: the host then
    // still holds the old value.
    bool tick();

    // Own values older than this at a restore have long been passed on by any host.
    static constexpr double recentMs = 1000.0;

private:
    enum class State { idle, armed, ticked };

    struct Slot
    {
        std::atomic<float> own { 0.0f };
        std::atomic<double> ownAtMs { -1.0e12 }; // none yet
        std::atomic<float> stale { 0.0f };       // the own value the restore replaced
        std::atomic<float> restored { 0.0f };
        std::atomic<int> state { static_cast<int> (State::idle) };
    };

    Slot* slotFor (int index);

    std::vector<Slot> slots;
    std::atomic<bool> valuePutBack { false };
};
} // namespace tarvo
