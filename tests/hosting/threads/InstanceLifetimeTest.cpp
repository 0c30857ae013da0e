// Instances made, given a restore or a program, and dropped at once, a few hundred times, through
// JUCE's own VST3 hosting with no editor, as a validator does: a call the plug-in still makes into
// the host while the instance goes reaches host objects that are gone (JUCE's host queues a restart
// from another thread for its message loop). A fault shows as a crash, or under AddressSanitizer
// (tools/sanitize.sh address) as a use after free.
#include "base/SettingsStore.h"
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
        auto plugin = host::loadVst3 (host::builtVst3(), error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        plugin->setParameter ("input", 30.0f);
        state = plugin->getState();
    }

    juce::Random random (63);
    for (int round = 0; round < rounds; ++round)
    {
        auto plugin = host::loadVst3 (host::builtVst3(), error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        if (round % 2 == 0)
            plugin->setState (state);
        else
            plugin->setProgram (1 + round % 10);
        // The instance goes at a different moment of what the plug-in does in reply each round.
        std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (2000)));
        plugin.reset();
        // The host's loop runs what was queued for it as the instance went.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
}
} // namespace tarvo::test
