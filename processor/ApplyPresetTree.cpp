// The one way a whole set of values reaches the parameters: comparison slots, presets, the default
// preset and host programs all go through applyPresetTree. The set reaches the host as a whole:
// it reads every value again, and hears of no value and no gesture one by one, which it would
// record as the user's touch.
#include "processor/TarvoProcessor.h"

#include "parameters/ParameterIds.h"
#include "processor/ApproxEqual.h"

#include <cmath>

void TarvoProcessor::applyPresetTree (const juce::ValueTree& tree)
{
    const juce::ScopedLock writers (parameterWritersLock); // one whole writer at a time
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    if (onMessageThread)
        beginUndoStep(); // the user's edits so far keep their own undo step

    writeAsAWholeForHost ([this, &tree]
    {
        for (auto* p : getParameters())
        {
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
            if (parameter == nullptr || ! tree.hasProperty (parameter->getParameterID()))
                continue;

            // A value that is not a number (from a damaged document) leaves the parameter alone.
            const auto plain = static_cast<float> (tree.getProperty (parameter->getParameterID()));
            if (! std::isfinite (plain))
                continue;

            const auto normalised = parameter->convertTo0to1 (plain); // snaps to a legal value first
            if (! tarvo::approxEqual (normalised, parameter->getValue()))
                parameter->setValueNotifyingHost (normalised);
        }

        parameterLinks.valuesReplaced (rawParameters.of<tarvo::paramIds::unitLink>()->load(),
                                       rawParameters.of<tarvo::paramIds::dualUnit>()->load());
        // A set that leaves the split off while one side is edited gets it made as part of the set.
        parameterLinks.syncStereoEdit();
    });

    // Everything written above is one undo step; the history is the message thread's.
    if (onMessageThread)
        beginUndoStep();
    else
        closeUndoStepOnMessageThread.trigger();
}
