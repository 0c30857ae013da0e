/*
 * Builds a slot tree from every ranged parameter's live value, keyed by parameter ID.
 */
#include "processor/SlotTrees.h"

#include "processor/StateIds.h"
#include "processor/StateValues.h"

namespace tarvo
{
juce::ValueTree captureSlotTree (const juce::AudioProcessor& processor, const juce::ValueTree& reference)
{
    juce::ValueTree slot (stateIds::SLOT);

    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const juce::Identifier id (ranged->paramID);
        const auto normalised = ranged->getValue();
        const auto& stored = reference[id]; // void when the reference is empty or lacks the id

        // Keeping the reference's own var while it still maps to the same position stops repeated
        // captures from rewriting saved text as a rounded double.
        if (storedValueStillHolds (*ranged, stored, normalised))
            slot.setProperty (id, stored, nullptr);
        else
            slot.setProperty (id, static_cast<double> (ranged->convertFrom0to1 (normalised)), nullptr);
    }
    return slot;
}
} // namespace tarvo
