#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo::test
{
// How long a test waits for an event before it calls it lost. Only a fault gets this far: a busy
// machine (shared CI, ThreadSanitizer) stretches every wait, so no verdict may hang on how fast the
// event comes.
constexpr int eventTimeoutMs = 60000;

// Calls step (which pumps or sleeps a little) until done() holds. False only when the event has
// not come within timeoutMs.
inline bool waitFor (const std::function<bool()>& done, const std::function<void()>& step,
                     int timeoutMs = eventTimeoutMs)
{
    const auto giveUp = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! done())
    {
        if (juce::Time::getMillisecondCounterHiRes() > giveUp)
            return done();
        step();
    }
    return true;
}
} // namespace tarvo::test
