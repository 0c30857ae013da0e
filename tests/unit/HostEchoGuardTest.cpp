// What the plug-in does with a value the host sends after a restore: only its own value from just
// before the restore, which the host may still have queued, is undone; the host's own values stand.
#include "processor/HostEchoGuard.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tarvo::test
{
namespace
{
constexpr int parameter = 3;
constexpr float own = 0.2f, restored = 0.7f, hostsOwn = 0.4f;
} // namespace

TEST (HostEchoGuard, UndoesOnlyTheOwnValueTheRestoreReplaced)
{
    struct Case
    {
        const char* name;
        double ownAtMs;                   // the own value's age against a restore at 10 000 ms
        float restoredValue;
        float ownAfterRestore;            // < 0: none
        std::vector<float> arrivals;      // in order
        std::vector<std::optional<float>> putBack;
    };
    const std::vector<Case> cases = {
        { "the old own value comes back", 9990.0, restored, -1.0f, { own, restored, own }, { restored, {}, restored } },
        { "a value the host set ends the guard", 9990.0, restored, -1.0f, { hostsOwn, own }, { {}, {} } },
        { "an own value from long before", 10000.0 - HostEchoGuard::recentMs - 1.0, restored, -1.0f, { own }, { {} } },
        { "the restore kept the own value", 9990.0, own, -1.0f, { own, hostsOwn }, { {}, {} } },
        { "a new own value after the restore", 9990.0, restored, 0.5f, { own }, { {} } },
        { "the restored value told again", 9990.0, restored, restored, { own }, { restored } },
    };
    for (const auto& c : cases)
    {
        HostEchoGuard guard (8);
        guard.noteOwnValue (parameter, own, c.ownAtMs);
        guard.armAfterRestore (parameter, c.restoredValue, 10000.0);
        if (c.ownAfterRestore >= 0.0f)
            guard.noteOwnValue (parameter, c.ownAfterRestore, 10010.0);
        for (size_t i = 0; i < c.arrivals.size(); ++i)
            EXPECT_EQ (guard.restoredValueFor (parameter, c.arrivals[i]), c.putBack[i]) << c.name << ", arrival " << i;
        EXPECT_EQ (guard.restoredValueFor (parameter - 1, own), std::nullopt) << c.name << ": another parameter";
    }
}

// The guard watches for two ticks after the restore, and again after each old value put back;
// the tick after one reports it, so the host reads every value again.
TEST (HostEchoGuard, WatchesTwoTicksAfterTheRestoreAndEachValuePutBack)
{
    HostEchoGuard guard (8);
    guard.noteOwnValue (parameter, own, 0.0);
    guard.armAfterRestore (parameter, restored, 5.0);
    ASSERT_TRUE (guard.hasWork());

    EXPECT_FALSE (guard.tick()) << "nothing came back yet";
    EXPECT_EQ (guard.restoredValueFor (parameter, own), restored);
    EXPECT_TRUE (guard.tick()) << "a value was put back";
    EXPECT_FALSE (guard.tick());
    EXPECT_FALSE (guard.hasWork());
    EXPECT_EQ (guard.restoredValueFor (parameter, own), std::nullopt); // the host may set it now

    // A second restore does not arm again on the own value the first one already looked at.
    guard.armAfterRestore (parameter, 0.9f, 10.0);
    EXPECT_FALSE (guard.hasWork());
}
} // namespace tarvo::test
