#include "processor/TarvoProcessor.h"

#include "processor/ApproxEqual.h"
#include "processor/PreparationLog.h"

#include <cmath>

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
      parameters (*this, &undoManager, "TARVO", tarvo::createParameterLayout()),
      rawParameters (tarvo::takeParameterHandles (parameters)),
      parameterDefaults (tarvo::takeParameterDefaults (parameters))
{
    initialDocument = parameters.state.createCopy();

    addListener (this);
    wakeTimer();
    chooseInstanceSerial();
}

// The timer is stopped before the members go, so no tick can see a half-destroyed processor.
TarvoProcessor::~TarvoProcessor()
{
    timerWake.disconnect(); // nothing starts the timer again
    liveViewWake.disconnect();
    stopTimer();
    removeListener (this);
}

const juce::String TarvoProcessor::getName() const { return "TARVO-20"; }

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

// Flushes the parameter values into the state tree while the transaction that holds them is still
// open, then starts the next one.
void TarvoProcessor::beginUndoStep()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;
    parameters.copyState();
    undoManager.beginNewTransaction();
}

void TarvoProcessor::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int)
{
    if (! applyingState)
        beginUndoStep();
}

bool TarvoProcessor::setPlainValue (const juce::String& id, float plainValue)
{
    if (! writesOnThisThread())
    {
        jassertfalse; // parameters are written on the message thread, or as part of a whole set
        return false;
    }

    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return false;

    const auto& range = parameter->getNormalisableRange();
    const auto clamped = juce::jlimit (range.start, range.end, plainValue);
    const auto normalised = range.convertTo0to1 (range.snapToLegalValue (clamped));
    if (tarvo::approxEqual (normalised, parameter->getValue()))
        return false;

    // Part of a whole set: no gesture, which would be the user's touch (and its own undo step).
    if (wholeSetWriter.isThisThread())
    {
        parameter->setValueNotifyingHost (normalised);
        return true;
    }

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (normalised);
    parameter->endChangeGesture();
    return true;
}

bool TarvoProcessor::writesOnThisThread() const
{
    return wholeSetWriter.isThisThread() || juce::MessageManager::existsAndIsCurrentThread();
}

// The plain value as the parameter itself reports it: the range's legal value at its normalised value.
float TarvoProcessor::plainValueOf (const juce::String& id) const
{
    auto* parameter = parameters.getParameter (id);
    jassert (parameter != nullptr);
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

void TarvoProcessor::writeAsOneUndoStep (const std::function<void()>& writes)
{
    beginUndoStep();
    {
        const juce::ScopedValueSetter<bool> quietGestureEnds (applyingState, true);
        writes();
    }
    beginUndoStep();
}

// A tick that finds a host's restore pending or under way, or a save, is skipped: the next one
// comes 33 ms later.
void TarvoProcessor::timerCallback()
{
    if (restorePending())
        return; // still running: what the restore wrote is looked at on a later tick
    {
        const juce::ScopedTryLock writers (parameterWritersLock);
        if (! writers.isLocked() || restorePending())
            return;
        parametersChanged.store (false); // before the steps: their own writes earn one more look
        timerSteps();
    }
    stopTimerIfIdle();
}

void TarvoProcessor::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value)
{
    noteHostValue (index, value);
    parametersChanged.store (true);
    wakeTimer();
}

bool TarvoProcessor::timerHasWork() const
{
    return parametersChanged.load() || latencyCheckDue.load() || midiLearn.hasPendingWork()
        || isAutoSetMeasuring() || comparisonSlots.levelMatchPending() || hostEchoes.hasWork();
}

// Work that arrives between the check and the release wakes the timer again through its own
// request, so a stop never strands it.
void TarvoProcessor::stopTimerIfIdle()
{
    if (timerHasWork())
        return;
    timerWake.release();
    if (timerHasWork())
        timerWake.request();
    else
        stopTimer();
}

// Each step may write parameters; none starts once a host's restore is pending.
void TarvoProcessor::timerSteps()
{
    const auto mayGoOn = [this] { return ! restorePending(); };

    tellHostOfPutBackValues();
    if (mayGoOn())
        applyMidiCcValues();
    if (mayGoOn())
        applyPendingLatency();
    if (mayGoOn())
        updateUnitLinkTracking();
    if (mayGoOn())
        syncStereoEdit();
    if (mayGoOn())
        autoLevelSet.applyHeadroomResult();
    if (mayGoOn())
        autoLevelSet.applyGainResult();
    if (mayGoOn() && comparisonSlots.levelMatchIsDue())
        comparisonSlots.applyLevelMatchTrim();
}

// The processor's MIDI-learn operations: the part above, and the change message for the editor.
void TarvoProcessor::startMidiLearn (const juce::String& parameterId) { midiLearn.startLearn (parameterId); }

juce::String TarvoProcessor::getMidiLearnParameterId() const { return midiLearn.learnParameterId(); }

int TarvoProcessor::findMidiCc (const juce::String& parameterId) const { return midiLearn.findController (parameterId); }

void TarvoProcessor::clearMidiMapping (const juce::String& parameterId)
{
    if (midiLearn.clearMapping (parameterId))
        midiMapChangeBroadcaster.sendChangeMessage();
}

void TarvoProcessor::clearMidiMappings()
{
    midiLearn.clearMappings();
    midiMapChangeBroadcaster.sendChangeMessage();
}

void TarvoProcessor::applyMidiTemplate (int firstCc)
{
    midiLearn.applyTemplate (firstCc);
    midiMapChangeBroadcaster.sendChangeMessage();
}

std::vector<tarvo::MidiMapping> TarvoProcessor::getMidiMappings() const { return midiLearn.mappings(); }

void TarvoProcessor::captureMidiControllers (const juce::MidiBuffer& midi) noexcept
{
    if (midiLearn.capture (midi))
        wakeTimer(); // sets a flag; the first request after an idle spell writes an eventfd
}

// The controller writes open no undo step of their own.
void TarvoProcessor::applyMidiCcValues()
{
    const juce::ScopedValueSetter<bool> quietGestures (applyingState, true);
    if (midiLearn.applyPendingValues())
        midiMapChangeBroadcaster.sendChangeMessage();
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvoProcessor();
}
