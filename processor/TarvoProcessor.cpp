#include "processor/TarvoProcessor.h"

#include "editor/TarvoEditor.h"
#include "processor/PreparationLog.h"

namespace
{
constexpr int timerIntervalMs = 33;
} // namespace

// Main bus 0 in and out, side chain as input bus 1 (disabled until the host enables it).
juce::AudioProcessor::BusesProperties TarvoProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false);
}

TarvoProcessor::TarvoProcessor()
    : juce::AudioProcessor (makeBuses()),
      parameters (*this, &undoManager, "TARVO", tarvo::createParameterLayout())
{
    addListener (this);
    startTimer (timerIntervalMs);
}

TarvoProcessor::~TarvoProcessor()
{
    stopTimer();
    removeListener (this);
}

const juce::String TarvoProcessor::getName() const { return "TARVO-20"; }

void TarvoProcessor::prepareToPlay (double, int)
{
    setLatencySamples (0);
    tarvo::logPreparation (*this, getSampleRate(), getBlockSize());
}

void TarvoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    bypassActive.store (false, std::memory_order_relaxed);

    // Mono in, stereo out: the host hands us channel 1 unwritten.
    const auto inChannels = getMainBusNumInputChannels();
    const auto outChannels = getMainBusNumOutputChannels();
    if (inChannels == 1 && outChannels == 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());

    midi.clear();
}

void TarvoProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    bypassActive.store (true, std::memory_order_relaxed);
    const auto inChannels = getMainBusNumInputChannels();
    const auto outChannels = getMainBusNumOutputChannels();
    if (inChannels == 1 && outChannels == 2)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
    midi.clear();
}

juce::AudioProcessorEditor* TarvoProcessor::createEditor() { return new TarvoEditor (*this); }

int TarvoProcessor::getNumPrograms() { return 1; }
int TarvoProcessor::getCurrentProgram() { return 0; }
void TarvoProcessor::setCurrentProgram (int) {}
const juce::String TarvoProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }

void TarvoProcessor::getStateInformation (juce::MemoryBlock& dest)
{
    if (auto xml = parameters.copyState().createXml())
        copyXmlToBinary (*xml, dest);
}

void TarvoProcessor::setStateInformation (const void* data, int size)
{
    if (auto xml = getXmlFromBinary (data, size))
        if (xml->hasTagName (parameters.state.getType()))
            parameters.replaceState (juce::ValueTree::fromXml (*xml));
}

bool TarvoProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto mainOut = layouts.getMainOutputChannelSet();
    const auto mainIn = layouts.getMainInputChannelSet();

    if (mainOut != juce::AudioChannelSet::mono() && mainOut != juce::AudioChannelSet::stereo())
        return false;

    if (mainIn != mainOut && ! (mainIn == juce::AudioChannelSet::mono() && mainOut == juce::AudioChannelSet::stereo()))
        return false;

    if (layouts.inputBuses.size() > 1)
    {
        const auto sidechain = layouts.getChannelSet (true, 1);
        if (! sidechain.isDisabled() && sidechain != juce::AudioChannelSet::mono()
            && sidechain != juce::AudioChannelSet::stereo())
            return false;
    }
    return true;
}

void TarvoProcessor::beginUndoStep()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    if (mm == nullptr || ! mm->isThisTheMessageThread())
        return;
    parameters.copyState();
    undoManager.beginNewTransaction();
}

void TarvoProcessor::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int)
{
    if (! applyingState)
        beginUndoStep();
}

void TarvoProcessor::timerCallback()
{
    applyPendingLatency();
    updateUnitLinkTracking();
}

void TarvoProcessor::handleAsyncUpdate() {}

void TarvoProcessor::applyPendingLatency()
{
    const auto latency = pendingLatency.exchange (-1);
    if (latency >= 0 && latency != getLatencySamples())
        setLatencySamples (latency);
}

// Unit Link is released as one gesture when Dual Unit has just left Off.
void TarvoProcessor::updateUnitLinkTracking()
{
    const auto dualUnit = juce::roundToInt (parameters.getRawParameterValue ("dualUnit")->load());
    if (lastDualUnit == 0 && dualUnit != 0)
    {
        if (auto* link = parameters.getParameter ("unitLink"); link != nullptr && link->getValue() > 0.5f)
        {
            link->beginChangeGesture();
            link->setValueNotifyingHost (0.0f);
            link->endChangeGesture();
        }
    }
    lastDualUnit = dualUnit;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvoProcessor();
}
