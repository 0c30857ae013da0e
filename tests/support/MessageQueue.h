#pragma once

#include "tests/support/EventWait.h"

#include <JuceHeader.h>

#include <atomic>
#include <memory>

namespace tarvo::test
{
// Runs every message posted to this thread's message queue so far (async updates, change
// broadcasts, callAsync), however slowly the machine runs: a marker posted now is dispatched
// after all of them. Returns false only if the marker has not come round within eventTimeoutMs.
inline bool drainPostedMessages()
{
    auto arrived = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([arrived] { arrived->store (true); });
    return waitFor ([arrived] { return arrived->load(); },
                    [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (1); });
}
} // namespace tarvo::test
