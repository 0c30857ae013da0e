// The one way a whole set of values reaches the parameters: comparison slots, presets, the default
// preset and host programs all go through applyPresetTree.
#include "processor/TarvoProcessor.h"

#include "parameters/ParameterIds.h"
#include "processor/ApproxEqual.h"

#include <cmath>

void TarvoProcessor::applyPresetTree (const juce::ValueTree& tree)
{
    beginUndoStep(); // the user's edits so far keep their own undo step

    // The gestures below open no undo step each; the flag is put back also when an exception passes.
    const juce::ScopedValueSetter<bool> quietGestures (applyingState, true);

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
        if (tarvo::approxEqual (normalised, parameter->getValue()))
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    parameterLinks.valuesReplaced (rawParameters.of<tarvo::paramIds::unitLink>()->load(),
                                   rawParameters.of<tarvo::paramIds::dualUnit>()->load());

    applyingState = false;
    beginUndoStep(); // everything written above is one undo step
}
