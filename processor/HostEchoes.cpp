// How a host's state restore stays whole against what the plug-in itself told the host just
// before it: the VST3 wrapper's state call keeps the message thread's writers out, and values the
// host sends back late are put right (see HostEchoGuard).

#include "processor/TarvoProcessor.h"

#include "processor/ApproxEqual.h"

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
}

void TarvoProcessor::hostStateCallEnds()
{
    tellHostRestoredValues();
    parameterWritersLock.exit();
    --restoresPending;
}

void TarvoProcessor::hostWritesFoundBy (HostWriteQuery query)
{
    isHostWrite.store (query);
}

// Any thread, for every parameter change but the restore's own. A change on the message thread that
// the wrapper reports to the host is the plug-in's own, also while a restore waits for the timer's
// step to end; a host's write (any thread) is not, and an old own value of the plug-in's that a
// restore replaced is put back at once.
void TarvoProcessor::noteHostValue (int index, float value)
{
    if (wrapperType != wrapperType_VST3 || restoringThread.isThisThread())
        return;

    const auto query = isHostWrite.load();
    if (juce::MessageManager::existsAndIsCurrentThread() && (query == nullptr || ! query()))
    {
        hostEchoes.noteOwnValue (index, value, nowMs());
        return;
    }
    if (const auto restored = hostEchoes.restoredValueFor (index, value))
        if (auto* parameter = getParameters()[index])
            parameter->setValueNotifyingHost (*restored); // the wrapper passes this on to no one
}

// The wrapper drops what the plug-in reports while its set-state flag is up, a host need not ask the
// controller for the values after a restore, and a value the plug-in gave a host's write instead
// (a step, a button group) never went back to the host. With that flag down, still inside the
// host's call, the host hears every value once, so its copy agrees with the plug-in's when the call
// returns; the guards count as announced, so no later tick changes what the host holds. Only the
// message thread may report to a VST3 host; a restore elsewhere leaves the guards to the timer.
void TarvoProcessor::tellHostRestoredValues()
{
    if (wrapperType != wrapperType_VST3 || ! juce::MessageManager::existsAndIsCurrentThread())
        return;
    hostEchoes.announce ([] (int, float) {});
    for (auto* parameter : getParameters())
        announceToHost (parameter->getParameterIndex(), parameter->getValue());
}

void TarvoProcessor::announceToHost (int index, float value)
{
    auto* parameter = getParameters()[index];
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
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

// Timer step: each guarded value goes to the host once more, as a gesture of its own, so that it
// is the last value the host holds for the parameter; unless the host has set another one since.
void TarvoProcessor::announceRestoredValues()
{
    hostEchoes.announce ([this] (int index, float restored)
    {
        if (auto* parameter = getParameters()[index]; parameter != nullptr && tarvo::approxEqual (parameter->getValue(), restored))
            announceToHost (index, restored);
    });
}
