#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo::test
{
// How long a test waits for an event before it calls it lost: the one bound of every wait in the
// tests. Only a fault gets this far: a busy machine (shared CI, ThreadSanitizer) stretches every
// wait, so no verdict may hang on how fast the event comes. A sanitized tree runs several times
// slower and scales it with every test's time bound (TARVO_TEST_TIME_FACTOR, set by CMake).
constexpr int eventTimeoutMs = 60000 * TARVO_TEST_TIME_FACTOR;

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
