// Instances made, given a restore or a program, and dropped at once, a few hundred times, through
// JUCE's own VST3 hosting with no editor, as a validator does: the steps and the drop on the
// validator's thread, while the host's message thread runs its loop (ValidatorMain.cpp). A call the
// plug-in makes into the host from a thread of its own is queued by JUCE's host for its message
// loop, which may run it while the instance is being torn down on the validator's thread. A fault
// shows as a crash, or under AddressSanitizer (tools/sanitize.sh address) as a use after free.
#include "base/SettingsStore.h"
#include "tests/validator/OnMessageThread.h"
#include "tools/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tarvo::test
{
TEST (InstanceLifetime, InstancesDroppedRightAfterARestoreOrAProgram)
{
    settings::setValue ("checkForUpdates", false);
    settings::setValue ("quickStartSeen", true);

    constexpr int rounds = 300;
    juce::String error;
    juce::MemoryBlock state;
    {
        auto plugin = makeHostedVst3 (host::builtVst3(), error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        plugin->getParameters()[0]->setValue (0.8f); // a state other than the defaults
        state = stateOf (*plugin);
    }

    juce::Random random (63);
    for (int round = 0; round < rounds; ++round)
    {
        auto plugin = makeHostedVst3 (host::builtVst3(), error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        // A validator changes programs from its own thread.
        if (round % 2 == 0)
            restore (*plugin, state);
        else
            plugin->setCurrentProgram (1 + round % 10);
        // The instance goes at a different moment of what the plug-in does in reply each round.
        std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (2000)));
        plugin.reset();
    }
}
} // namespace tarvo::test
