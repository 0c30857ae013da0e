#pragma once

#include <JuceHeader.h>

#include <functional>

namespace tarvo
{
// The narrow face through which the processor's own parts (presets, comparison slots, level set,
// parameter links) read and write parameters and ask for the timer, without knowing the processor.
// Message thread, except wakeTimer (any thread, the audio thread included) and the writes inside a
// whole set (writeAsAWholeForHost), which run on the thread that writes it.
class ParameterWriter
{
public:
    // Writes one parameter as a complete gesture, plain value clamped and snapped to its range;
    // inside a whole set, as part of it (no gesture). Returns whether the parameter was written
    // (see TarvoProcessor::setPlainValue).
    virtual bool setPlainValue (const juce::String& id, float plainValue) = 0;
    // Whether setPlainValue may write on the calling thread: the message thread, or the thread
    // writing a whole set.
    virtual bool writesOnThisThread() const = 0;
    virtual float plainValueOf (const juce::String& id) const = 0;
    // Writes every parameter the tree names (plain values) as one undo step and as a whole for the
    // host: the one way a whole set of values (a preset, a comparison slot, a host's program)
    // reaches the parameters. Any thread but the audio thread.
    virtual void applyPresetTree (const juce::ValueTree& tree) = 0;
    // Closes the undo transaction that holds the latest parameter changes.
    virtual void beginUndoStep() = 0;
    // Runs writes whose gestures open no undo step of their own: together they are one undo step.
    virtual void writeAsOneUndoStep (const std::function<void()>& writes) = 0;
    // Runs writes that reach the host as a whole (a preset, a program it chose): the host hears of
    // none of them one by one, no value and no gesture (which it would record as the user's
    // touch), and takes every value once they are done.
    virtual void writeAsAWholeForHost (const std::function<void()>& writes) = 0;
    // The processor's timer runs its steps on the next tick.
    virtual void wakeTimer() noexcept = 0;

protected:
    ~ParameterWriter() = default;
};
} // namespace tarvo
