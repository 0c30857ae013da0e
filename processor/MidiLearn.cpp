/*
 * Keeps the MIDI-learn map as a parameter index per controller number and resolves ids to indices
 * through the processor's parameter list. The audio thread's capture stores values and completes a
 * waiting learn through atomics alone. The timer's applyPendingValues then writes those values to
 * the parameters and reports map changes. The message-thread calls edit or list the map, turning
 * indices back into ids, so entries that point at no ranged parameter read as unmapped.
 */
#include "processor/MidiLearn.h"

#include "parameters/ParameterIds.h"
#include "processor/ApproxEqual.h"

namespace tarvo
{
// A linear scan of the host-ordered list; only parameters that carry an id can match.
int parameterIndexOf (const juce::AudioProcessor& processor, const juce::String& id)
{
    const auto& list = processor.getParameters();
    for (int i = 0; i < list.size(); ++i)
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (list[i]); withId != nullptr && withId->paramID == id)
            return i;
    return -1;
}
} // namespace tarvo

namespace
{
namespace ids = tarvo::paramIds;

// The eight main controls that a template puts on consecutive controllers.
constexpr const char* templateParameters[] = { ids::input, ids::output, ids::attack,   ids::release,
                                               ids::mix,   ids::era,    ids::fetDrive, ids::xfmrDrive };

// High nibble 0xB is a control change on any channel, and a second byte below 128 keeps the
// controller number a valid index into ccTarget.
constexpr bool isControllerMessage (const juce::uint8* bytes, int numBytes) noexcept
{
    return numBytes >= 3 && (bytes[0] & 0xf0) == 0xb0 && (bytes[1] & 0x80) == 0;
}

// The id of the ranged parameter at this index of the list, or empty.
juce::String rangedParameterIdAt (const juce::AudioProcessor& processor, int index)
{
    // The list's operator[] gives null for an index outside it, so -1 (no mapping) yields the
    // empty id.
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
        return ranged->paramID;
    return {};
}
} // namespace

namespace tarvo
{
MidiLearn::MidiLearn (const juce::AudioProcessor& owner) : processor (owner)
{
    // -1 is needed because the zeroed default would map every controller to parameter 0.
    for (auto& target : ccTarget)
        target.store (-1);
}

void MidiLearn::startLearn (const juce::String& parameterId)
{
    // An unknown id leaves any learn already waiting untouched.
    if (const auto index = parameterIndexOf (processor, parameterId); index >= 0)
        learnTarget.store (index);
}

juce::String MidiLearn::learnParameterId() const
{
    return rangedParameterIdAt (processor, learnTarget.load());
}

int MidiLearn::findController (const juce::String& parameterId) const
{
    // Scanning upward returns the lowest controller when several drive the same parameter.
    for (int n = 0; n < numControllers; ++n)
        if (const auto id = rangedParameterIdAt (processor, ccTarget[n].load()); id.isNotEmpty() && id == parameterId)
            return n;
    return -1;
}

bool MidiLearn::clearMapping (const juce::String& parameterId)
{
    const auto n = findController (parameterId);
    if (n < 0)
        return false;
    // Only that one entry is cleared; a parameter mapped on several controllers (possible through
    // setController or a clamped template) keeps the rest.
    ccTarget[n].store (-1);
    return true;
}

void MidiLearn::clearMappings()
{
    for (auto& target : ccTarget)
        target.store (-1);
}

void MidiLearn::applyTemplate (int firstCc)
{
    // Clearing first makes the template replace the whole map instead of adding to it.
    clearMappings();
    // The clamp folds overflow onto 127: firstCc 125 puts the first two controls on 125 and 126,
    // and k 2 to 7 all write 127, where xfmrDrive, written last, stays.
    for (int k = 0; k < 8; ++k)
        ccTarget[juce::jlimit (0, numControllers - 1, firstCc + k)].store (parameterIndexOf (processor, templateParameters[k]));
}

std::vector<MidiMapping> MidiLearn::mappings() const
{
    std::vector<MidiMapping> list;
    for (int n = 0; n < numControllers; ++n)
        if (auto id = rangedParameterIdAt (processor, ccTarget[n].load()); id.isNotEmpty())
            list.push_back ({ n, std::move (id) });
    return list;
}

void MidiLearn::setController (int controller, int parameterIndex) noexcept
{
    if (controller >= 0 && controller < numControllers)
        ccTarget[controller].store (parameterIndex);
}

bool MidiLearn::capture (const juce::MidiBuffer& midi) noexcept
{
    bool valueWaits = false;
    for (const auto event : midi)
    {
        if (! isControllerMessage (event.data, event.numBytes))
            continue;

        const int controller = event.data[1];
        // The exchange consumes the request, so only the first controller message completes a
        // learn; later ones in the block see -1.
        if (const auto learning = learnTarget.exchange (-1); learning >= 0)
        {
            // The learned parameter leaves whatever controller drove it before.
            for (auto& target : ccTarget)
            {
                auto expected = learning;
                // Compare-and-swap clears only entries still holding the learned index, leaving
                // other mappings alone.
                target.compare_exchange_strong (expected, -1);
            }
            ccTarget[controller].store (learning);
            mapChanged.store (true);
        }

        if (ccTarget[controller].load() >= 0)
        {
            // Each message overwrites the value, so only the block's last one per controller
            // reaches the timer.
            ccValue[controller].store (static_cast<float> (event.data[2]) / 127.0f);
            ccPending[controller].store (true);
            valueWaits = true;
        }
    }
    return valueWaits;
}

// Only the latest value of each controller since the previous tick is applied.
bool MidiLearn::applyPendingValues()
{
    const auto& list = processor.getParameters();

    for (int n = 0; n < numControllers; ++n)
    {
        // Clearing the flag before reading the value lets a value captured meanwhile set it again
        // for the next tick.
        if (! ccPending[n].exchange (false))
            continue;

        auto* parameter = list[ccTarget[n].load()]; // null for an index outside the list
        if (parameter == nullptr)
            continue;

        const auto value = ccValue[n].load(); // normalised: sweeps the whole range, skew included
        // Skipping an unchanged value avoids an empty gesture for the host.
        if (approxEqual (parameter->getValue(), value))
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }

    // Reports the learn once and resets it for the next tick.
    return mapChanged.exchange (false);
}

bool MidiLearn::hasPendingWork() const noexcept
{
    if (mapChanged.load())
        return true;
    for (const auto& pending : ccPending)
        if (pending.load())
            return true;
    return false;
}
} // namespace tarvo
