#include "processor/TarvoProcessor.h"

#include "base/MeterRest.h"
#include "processor/BlockMeters.h"
#include "processor/BlockPieces.h"
#include "processor/BypassCrossfade.h"
#include "processor/ChannelFix.h"
#include "base/LogWriter.h"
#include "processor/OutputCeiling.h"
#include "processor/PreparationLog.h"
#include "processor/Silence.h"
#include "processor/SilenceSleep.h"
#include "processor/UnusableSamples.h"

void TarvoProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // prepare chooses the oversampling with the engine's stored render mode: give it this one, or a
    // change between real time and offline would start the first block with a switch fade.
    engine.nonRealtime = isNonRealtime();
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock, makeEngineSettings());
    engine.update (makeEngineSettings(), isNonRealtime());
    setUpSampleRate.store (sampleRate);
    {
        const juce::ScopedLock reporting (latencyReportLock);
        reportLatency (engine.latencySamples); // tells the host at once
    }

    rmsLevel.exchange (0.0f);
    grDb.exchange (0.0f);

    bypassFade.prepare (sampleRate); // the first block goes straight to what the host asks for, without a fade

    const auto sidechainLength = std::max (1, maximumExpectedSamplesPerBlock);
    if (sidechainCopy.getNumSamples() != sidechainLength)
        sidechainCopy.setSize (2, sidechainLength);

    silenceSleep.reset();

    // The only file output on the audio road, through the log writer's lock.
    tarvo::logPreparation (*this, sampleRate, maximumExpectedSamplesPerBlock);
}

// The host's two entry points for a block: processed, or bypassed by the host (then the dry signal,
// delayed by the engine's latency). A switch between them runs the bypass cross-fade first.
void TarvoProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    tarvo::zeroUnusableSamples (buffer);

    if (bypassFade.fadesTowards (tarvo::BypassCrossfade::processed))
    {
        tarvo::forEachPiece (buffer, transitionPieceLength(), [&] (juce::AudioBuffer<float>& piece)
                             { renderBypassTransition (piece, midi, tarvo::BypassCrossfade::processed); });
        return;
    }

    bypassFade.settleAt (tarvo::BypassCrossfade::processed);
    tarvo::forEachPiece (buffer, renderPieceLength(), [&] (juce::AudioBuffer<float>& piece) { renderBlock (piece, midi); });
}

void TarvoProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    tarvo::zeroUnusableSamples (buffer);

    if (bypassFade.fadesTowards (tarvo::BypassCrossfade::dry))
    {
        tarvo::forEachPiece (buffer, transitionPieceLength(), [&] (juce::AudioBuffer<float>& piece)
                             { renderBypassTransition (piece, midi, tarvo::BypassCrossfade::dry); });
        noteHostBypass (true);
        return;
    }

    bypassFade.settleAt (tarvo::BypassCrossfade::dry);
    noteHostBypass (true);
    midi.clear(); // no MIDI learn while fully bypassed; the engine stays as it was
    tarvo::fixUnfedChannels (buffer, getMainBusNumInputChannels(), getMainBusNumOutputChannels(),
                             getTotalNumOutputChannels());
    bypassFade.playDelayedDry (buffer, getMainBusNumOutputChannels(), engine.latencySamples);
}

// One piece of a bypass switch: processed (which records its input), then cross-faded with the dry signal.
void TarvoProcessor::renderBypassTransition (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, float target)
{
    const auto recordedFrom = bypassFade.recordPosition();
    renderBlock (buffer, midi);
    bypassFade.blendDry (buffer, getMainBusNumOutputChannels(), engine.latencySamples, recordedFrom, target);
}

int TarvoProcessor::transitionPieceLength() const
{
    return bypassFade.transitionPieceLength (renderPieceLength(), engine.latencySamples);
}

// Longest piece renderBlock takes at once: the side-chain copy holds the prepared block size, so a
// host block longer than it announced is processed in pieces.
int TarvoProcessor::renderPieceLength() const { return std::max (1, sidechainCopy.getNumSamples()); }

// One block that is not bypassed, processed in place. Audio thread: no allocation, no lock.
void TarvoProcessor::renderBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;

    captureMidiControllers (midi);
    midi.clear(); // nothing is passed on

    noteHostBypass (false);

    const auto n = buffer.getNumSamples();
    const auto inChannels = getMainBusNumInputChannels();
    const auto outChannels = std::min (getMainBusNumOutputChannels(), buffer.getNumChannels());

    // Before the channel fix, which may write over the side chain's first channel.
    const auto sidechainChannels = copySidechain (buffer);
    juce::AudioBuffer<float> sidechainView (sidechainCopy.getArrayOfWritePointers(), sidechainChannels, n);
    const auto* sidechain = sidechainChannels > 0 ? &sidechainView : nullptr;

    tarvo::fixUnfedChannels (buffer, inChannels, outChannels, outChannels);
    bypassFade.record (buffer, getMainBusNumOutputChannels());

    const bool inputSilent = tarvo::isSilent (buffer, outChannels)
                          && (sidechain == nullptr || tarvo::isSilent (*sidechain, sidechainChannels));
    const bool wishesToSleep = silenceSleep.updateWish (engine, inputSilent, n, getSampleRate());

    engine.update (makeEngineSettings(), isNonRealtime());
    // The timer reports what the values imply, not this block's latency: a host's thread may have
    // reported a newer one already, and a latency that changed and changed back before a tick
    // leaves nothing stale to report.
    if (engine.latencySamples != reportedLatency.load (std::memory_order_relaxed))
    {
        latencyCheckDue.store (true, std::memory_order_relaxed);
        wakeTimer();
    }

    if (silenceSleep.isSleeping() && silenceSleep.skipBlockWhileAsleep (engine, n))
    {
        publishMeters (0.0f, 0.0f, 0.0f);
        return;
    }

    const auto gainReduction = engine.process (buffer, outChannels, sidechain);
    if (inputSilent)
        engine.flushAllTinyStates();

    silenceSleep.settle (engine, wishesToSleep, tarvo::isSilent (buffer, outChannels), n);

    const auto levels = tarvo::measureLevels (buffer, outChannels);
    publishMeters (gainReduction, levels.rms, levels.peak);

    // The meters above show the level before the ceiling.
    if (outputSafety.load() && levels.peak > tarvo::outputCeilingKnee)
        tarvo::applyOutputCeiling (buffer, outChannels);
}

// Copies the block's side chain into sidechainCopy and returns its channel count; 0 when the side
// chain is off or the host's buffer does not hold it.
int TarvoProcessor::copySidechain (const juce::AudioBuffer<float>& buffer)
{
    if (getBusCount (true) < 2)
        return 0;
    const auto* bus = getBus (true, 1);
    const auto channels = std::min (bus->isEnabled() ? bus->getNumberOfChannels() : 0, sidechainCopy.getNumChannels());
    const auto first = getChannelIndexInProcessBlockBuffer (true, 1, 0);
    const auto n = buffer.getNumSamples();
    if (channels < 1 || first + channels > buffer.getNumChannels() || n > sidechainCopy.getNumSamples())
        return 0;

    for (int ch = 0; ch < channels; ++ch)
        sidechainCopy.copyFrom (ch, 0, buffer, first + ch, 0, n);
    return channels;
}

// A block whose levels all stay at the meters' rest levels (base/MeterRest.h) moves no meter or
// lamp, so it never wakes the editor: a quiet tail leaves it asleep.
void TarvoProcessor::publishMeters (float gainReductionDb, float outputRms, float outputPeak) noexcept
{
    grDb.store (gainReductionDb);
    rmsLevel.store (outputRms);
    raisePeakHold (outputPeak);
    if (outputRms > tarvo::restOutputRms || outputPeak > tarvo::peakLampLevel
        || gainReductionDb > tarvo::restGainReductionDb || unit2GainReductionDb() > tarvo::restGainReductionDb)
        wakeLiveView();
}

// The VU lamps go dark while the host bypasses the plug-in.
void TarvoProcessor::noteHostBypass (bool bypassed) noexcept
{
    if (bypassActive.exchange (bypassed) != bypassed)
        wakeLiveView();
}

// The editor takes peakHold with an exchange against 0; between two takes it only rises.
void TarvoProcessor::raisePeakHold (float peak)
{
    auto held = peakHold.load();
    while (peak > held && ! peakHold.compare_exchange_weak (held, peak))
    {
    }
}

// Message thread, every timer tick that the audio thread asked for: reports the latency the values
// imply, once per change. A tick that finds a host's thread reporting leaves it to that thread.
void TarvoProcessor::applyPendingLatency()
{
    if (latencyCheckDue.exchange (false) && ! reportLatencyTheValuesImply (LatencyLock::onlyTry))
        latencyCheckDue.store (true); // the next tick looks again
}

// Host's thread, at the end of its call: the latency the host reads next is the one its values or
// set-up imply, before the audio thread has run a block with them.
void TarvoProcessor::hostCallChangedValues (double sampleRate)
{
    if (sampleRate > 0.0)
        setUpSampleRate.store (sampleRate);
    reportLatencyTheValuesImply (LatencyLock::wait);
}

bool TarvoProcessor::reportLatencyTheValuesImply (LatencyLock how)
{
    const auto rate = setUpSampleRate.load();
    if (rate <= 0.0)
        return true; // nothing set up yet: prepareToPlay reports the first
    if (how == LatencyLock::wait)
        latencyReportLock.enter();
    else if (! latencyReportLock.tryEnter())
        return false;
    const juce::ScopeGuard unlock { [this] { latencyReportLock.exit(); } };
    const auto latency = tarvo::Engine::latencyFor (makeEngineSettings(), isNonRealtime(), rate);
    if (reportLatency (latency))
        tarvo::writeLog ("latency: " + juce::String (latency) + " samples");
    return true;
}

bool TarvoProcessor::reportLatency (int latency)
{
    if (latency == reportedLatency.load())
        return false;
    reportedLatency.store (latency);
    setLatencySamples (latency); // notifies the host with the latency-changed flag
    return true;
}
