#include "processor/TarvoProcessor.h"

#include "processor/StateIds.h"
#include "processor/StateValues.h"

// Reads parameter values only (atomics), so any thread may capture; the trees it returns are new.
juce::ValueTree TarvoProcessor::captureSlotTree (const juce::ValueTree& reference) const
{
    juce::ValueTree slot (tarvo::stateIds::SLOT);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const juce::Identifier id (ranged->paramID);
        const auto normalised = ranged->getValue();
        const auto& stored = reference[id]; // void when the reference is empty or lacks the id

        if (tarvo::storedValueStillHolds (*ranged, stored, normalised))
            slot.setProperty (id, stored, nullptr);
        else
            slot.setProperty (id, static_cast<double> (ranged->convertFrom0to1 (normalised)), nullptr);
    }
    return slot;
}
