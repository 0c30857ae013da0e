#pragma once

#include <JuceHeader.h>

#include <atomic>

namespace tarvo
{
// Marks the one thread that runs some work (a state restore, a host's events) for a scope's
// length, so that listeners it calls can tell that work's own writes from others. Any thread may
// ask, the audio thread included: an atomic, no thread-local storage, whose first access on a
// thread allocates in a library loaded with dlopen. The work runs on one thread at a time.
class ThreadMark
{
public:
    class Scope
    {
    public:
        explicit Scope (ThreadMark& m) : mark (m), previous (m.thread.exchange (juce::Thread::getCurrentThreadId())) {}
        ~Scope() { mark.thread.store (previous); }
        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;

    private:
        ThreadMark& mark;
        const juce::Thread::ThreadID previous;
    };

    bool isThisThread() const noexcept { return thread.load() == juce::Thread::getCurrentThreadId(); }

private:
    std::atomic<juce::Thread::ThreadID> thread { nullptr };
};
} // namespace tarvo
