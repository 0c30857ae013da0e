#include "processor/MidiLearn.h"

#include "parameters/ParameterIds.h"
#include "processor/ApproxEqual.h"
#include "processor/TarvoProcessor.h"

namespace tarvo
{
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

constexpr bool isControllerMessage (const juce::uint8* bytes, int numBytes) noexcept
{
    return numBytes >= 3 && (bytes[0] & 0xf0) == 0xb0 && (bytes[1] & 0x80) == 0;
}

// The id of the ranged parameter at this index of the list, or empty.
juce::String rangedParameterIdAt (const juce::AudioProcessor& processor, int index)
{
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
        return ranged->paramID;
    return {};
}
} // namespace

void TarvoProcessor::startMidiLearn (const juce::String& parameterId)
{
    if (const auto index = tarvo::parameterIndexOf (*this, parameterId); index >= 0)
        learnTarget.store (index);
}

juce::String TarvoProcessor::getMidiLearnParameterId() const
{
    return rangedParameterIdAt (*this, learnTarget.load());
}

int TarvoProcessor::findMidiCc (const juce::String& parameterId) const
{
    for (int n = 0; n < numControllers; ++n)
        if (const auto id = rangedParameterIdAt (*this, ccTarget[n].load()); id.isNotEmpty() && id == parameterId)
            return n;
    return -1;
}

void TarvoProcessor::clearMidiMapping (const juce::String& parameterId)
{
    if (const auto n = findMidiCc (parameterId); n >= 0)
    {
        ccTarget[n].store (-1);
        midiMapChangeBroadcaster.sendChangeMessage();
    }
}

void TarvoProcessor::clearMidiMappings()
{
    for (auto& target : ccTarget)
        target.store (-1);
    midiMapChangeBroadcaster.sendChangeMessage();
}

void TarvoProcessor::applyMidiTemplate (int firstCc)
{
    for (auto& target : ccTarget)
        target.store (-1);
    for (int k = 0; k < 8; ++k)
        ccTarget[juce::jlimit (0, numControllers - 1, firstCc + k)].store (tarvo::parameterIndexOf (*this, templateParameters[k]));
    midiMapChangeBroadcaster.sendChangeMessage();
}

std::vector<tarvo::MidiMapping> TarvoProcessor::getMidiMappings() const
{
    std::vector<tarvo::MidiMapping> mappings;
    for (int n = 0; n < numControllers; ++n)
        if (auto id = rangedParameterIdAt (*this, ccTarget[n].load()); id.isNotEmpty())
            mappings.push_back ({ n, std::move (id) });
    return mappings;
}

void TarvoProcessor::captureMidiControllers (const juce::MidiBuffer& midi) noexcept
{
    for (const auto event : midi)
    {
        if (! isControllerMessage (event.data, event.numBytes))
            continue;

        const int controller = event.data[1];
        if (const auto learning = learnTarget.exchange (-1); learning >= 0)
        {
            // The learned parameter leaves whatever controller drove it before.
            for (auto& target : ccTarget)
            {
                auto expected = learning;
                target.compare_exchange_strong (expected, -1);
            }
            ccTarget[controller].store (learning);
            mapChanged.store (true);
        }

        if (ccTarget[controller].load() >= 0)
        {
            ccValue[controller].store (static_cast<float> (event.data[2]) / 127.0f);
            ccPending[controller].store (true);
            wakeTimer(); // sets a flag; the first request after an idle spell writes an eventfd
        }
    }
}

// Only the latest value of each controller since the previous tick is applied. The writes open no
// undo step of their own.
void TarvoProcessor::applyMidiCcValues()
{
    const juce::ScopedValueSetter<bool> quietGestures (applyingState, true);
    const auto& list = getParameters();

    for (int n = 0; n < numControllers; ++n)
    {
        if (! ccPending[n].exchange (false))
            continue;

        auto* parameter = list[ccTarget[n].load()]; // null for an index outside the list
        if (parameter == nullptr)
            continue;

        const auto value = ccValue[n].load(); // normalised: sweeps the whole range, skew included
        if (tarvo::approxEqual (parameter->getValue(), value))
            continue;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();
    }

    if (mapChanged.exchange (false))
        midiMapChangeBroadcaster.sendChangeMessage();
}
