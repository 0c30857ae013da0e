// Host programs: 0 is "Default", p = 1 .. N is factory preset p - 1. User presets are not programs.
// Hosts may switch programs from any thread; the load itself runs on the message thread, or at the
// latest when the host next asks for the state.
#include "processor/TarvoProcessor.h"

#include "presets/FactoryPreset.h"

int TarvoProcessor::getNumPrograms()
{
    return numFactoryPresets() + 1;
}

int TarvoProcessor::getCurrentProgram()
{
    const auto index = getCurrentPreset().index;
    return index >= 0 && index < numFactoryPresets() ? index + 1 : 0;
}

const juce::String TarvoProcessor::getProgramName (int program)
{
    if (program == 0)
        return "Default";
    if (program < 1 || program > numFactoryPresets())
        return {};
    const auto& preset = tarvo::factoryPresets()[static_cast<size_t> (program - 1)];
    return juce::String (preset.category) + " - " + preset.name;
}

// Calls that arrive before the message thread runs collapse: only the last program is loaded.
void TarvoProcessor::setCurrentProgram (int program)
{
    if (program < 0 || program > numFactoryPresets())
        return;

    pendingProgram.exchange (program);
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void TarvoProcessor::handleAsyncUpdate()
{
    applyPendingProgram();
}

// Message thread, or a host's thread that saves the state: a host that chose a program and then
// asks for the state must get that program, whether or not the message thread came round to it.
// Waits for a restore running on a host's thread: the restore drops the pending program.
void TarvoProcessor::applyPendingProgram()
{
    const juce::ScopedLock writers (parameterWritersLock);
    const auto program = pendingProgram.exchange (-1);
    if (program < 0 || program == getCurrentProgram())
        return; // re-selecting the current program keeps the edits made since

    if (program == 0)
        loadDefaultPreset();
    else
        loadPreset (program - 1);
}
