#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo
{
// Runs one fixed piece of work on the message thread soon after trigger(), which any thread but
// the audio thread may call. Triggers that arrive before it runs collapse into one run; a run
// still pending when the object goes is dropped.
class MessageThreadCall final : private juce::AsyncUpdater
{
public:
    explicit MessageThreadCall (std::function<void()> work) : work (std::move (work)) {}
    ~MessageThreadCall() override { cancelPendingUpdate(); }

    void trigger() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { work(); }

    std::function<void()> work;
};
} // namespace tarvo
