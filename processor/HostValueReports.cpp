// What a VST3 host hears of the values the plug-in sets. The user's edits reach it one by one, with
// their gestures, through JUCE's wrapper, on whatever thread that host takes them on (its own, or
// the plug-in's own where it offers no run loop). Values set as a whole (a host's state restore, a
// program the host chose, a preset or slot the user picked, a level set) are no edit: the host
// hears none of them one by one, but is told to read them all again (the wrapper's side:
// cmake/juce-patches/vst3-host-calls.patch). The host's state call keeps the message thread's
// writers out, and values the host sends back late are put right (see HostEchoGuard).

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

void TarvoProcessor::syncStereoEdit()
{
    const auto query = isHostWrite.load();
    if (query != nullptr && query())
        wakeTimer();
    else
        parameterLinks.syncStereoEdit();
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

// The format's wrapper hears of it in updateHostDisplay, on this thread, and tells the host (VST3:
// a restart on the host's thread; CLAP: a rescan on its main thread).
void TarvoProcessor::tellHostEveryValue()
{
    ++wholeSetCount;
    updateHostDisplay (juce::AudioProcessorListener::ChangeDetails());
}

// Any thread, for every parameter change but those written as a whole. A change on the message
// thread that the wrapper reports to the host is the plug-in's own, also while a restore waits for
// the timer's step to end; a host's write (any thread) is not, and an old own value of the
// plug-in's that a restore replaced is put back at once. The wrapper passes the put-back value on
// to no one: the host, which still holds the old one, reads every value again on the timer's next
// tick (tellHostOfPutBackValues).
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
            parameter->setValueNotifyingHost (*restored);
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

// Timer step: a restored value put back over an old one the host sent is right in the processor
// (and in what the controller answers), but the host's own copy holds the old one: the host reads
// every value again.
void TarvoProcessor::tellHostOfPutBackValues()
{
    if (hostEchoes.tick())
        tellHostEveryValue();
}
