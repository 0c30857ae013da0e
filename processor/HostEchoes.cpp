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
    parameterWritersLock.exit();
    --restoresPending;
}

// Any thread, for every parameter change but the restore's own. On the message thread the wrapper
// reports the change to the host as the plug-in's own, also while a restore waits for the timer's
// step to end; elsewhere it came from the host, and an old own value that a restore replaced is put
// back at once.
void TarvoProcessor::noteHostValue (int index, float value)
{
    if (wrapperType != wrapperType_VST3 || restoringThread.isThisThread())
        return;

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        hostEchoes.noteOwnValue (index, value, nowMs());
        return;
    }
    if (const auto restored = hostEchoes.restoredValueFor (index, value))
        if (auto* parameter = getParameters()[index])
            parameter->setValueNotifyingHost (*restored); // the wrapper passes this on to no one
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
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (restored);
            parameter->endChangeGesture();
        }
    });
}
