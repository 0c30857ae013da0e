// What a VST3 host hears of the values the plug-in sets. The user's edits reach it one by one, with
// their gestures, through JUCE's wrapper. Values set as a whole (a host's state restore, a program
// the host chose) are no edit: the host hears none of them one by one, but its controller takes
// every value at once and the host reads them all again (the wrapper's side:
// cmake/juce-patches/vst3-values-set-as-a-whole.patch). The host's state call keeps the message
// thread's writers out, and values the host sends back late are put right (see HostEchoGuard).

#include "processor/TarvoProcessor.h"

namespace
{
double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }
} // namespace

// Raised before the wrapper's own set-state flag, so no timer tick starts inside; the lock waits
// for a tick that is running to end and orders the flag's writes before the next tick.
void TarvoProcessor::hostStateCallBegins()
{
    ++restoresPending;
    parameterWritersLock.enter();
    restoredInHostStateCall.store (false);
}

// A state that could not be read changed nothing, and the host is told nothing.
bool TarvoProcessor::hostStateCallRestoredState()
{
    return restoredInHostStateCall.exchange (false);
}

void TarvoProcessor::hostStateCallEnds()
{
    parameterWritersLock.exit();
    --restoresPending;
}

void TarvoProcessor::hostWritesFoundBy (HostWriteQuery query)
{
    isHostWrite.store (query);
}

// Any thread that writes parameters; the caller holds parameterWritersLock, so one at a time.
void TarvoProcessor::writeAsAWholeForHost (const std::function<void()>& writes)
{
    {
        const tarvo::ThreadMark::Scope asAWhole (wholeSetWriter);
        writes();
    }
    tellHostEveryValue();
}

// The wrapper hears of it in updateHostDisplay: on the plug-in's message thread at once, from
// another thread posted there.
void TarvoProcessor::tellHostEveryValue()
{
    if (wrapperType != wrapperType_VST3)
        return;
    valuesWrittenAsAWhole.store (true);
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails());
}

// Any thread, for every parameter change but those written as a whole. A change on the message
// thread that the wrapper reports to the host is the plug-in's own, also while a restore waits for
// the timer's step to end; a host's write (any thread) is not, and an old own value of the
// plug-in's that a restore replaced is put back at once.
void TarvoProcessor::noteHostValue (int index, float value)
{
    if (wrapperType != wrapperType_VST3 || wholeSetWriter.isThisThread())
        return;

    const auto query = isHostWrite.load();
    if (juce::MessageManager::existsAndIsCurrentThread() && (query == nullptr || ! query()))
    {
        hostEchoes.noteOwnValue (index, value, nowMs());
        return;
    }
    if (const auto restored = hostEchoes.restoredValueFor (index, value))
        if (auto* parameter = getParameters()[index])
        {
            parameter->setValueNotifyingHost (*restored); // the wrapper passes this on to no one
            valuePutBackOn.store (juce::Thread::getCurrentThreadId());
        }
}

// The wrapper's controller, applying the host's write on this thread, asks once it has passed the
// value on: only this thread's own mark is taken, so an audio thread's put-back is never taken
// for a controller's.
bool TarvoProcessor::putItsValueBackOverHostWrite() noexcept
{
    auto self = juce::Thread::getCurrentThreadId();
    return valuePutBackOn.compare_exchange_strong (self, nullptr);
}

// The restore, once every value is in place.
void TarvoProcessor::armHostEchoGuards()
{
    if (wrapperType != wrapperType_VST3)
        return;
    const auto now = nowMs();
    for (auto* parameter : getParameters())
        hostEchoes.armAfterRestore (parameter->getParameterIndex(), parameter->getValue(), now);
    if (hostEchoes.hasWork())
        wakeTimer();
}

// Timer step: a restored value put back over an old one the host sent is right in the processor,
// but the host's copy (its controller's value) holds the old one: the host takes every value again.
void TarvoProcessor::tellHostOfPutBackValues()
{
    if (hostEchoes.tick())
        tellHostEveryValue();
}
