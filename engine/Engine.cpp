// Engine: construction, prepare and update.

#include "engine/Engine.h"

#include "engine/RampTargets.h"
#include "engine/StripSettings.h"
#include "engine/TopologyKey.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
// The rings and filters are laid out for this range (the 2 ms lookahead must fit its ring).
constexpr double kLowestSampleRate = 8000.0;
constexpr double kHighestSampleRate = 768000.0;
constexpr double kFallbackSampleRate = 44100.0;

// 20 ms as the single-precision constant (959 steps at 48 kHz); the delta ramp uses the exact
// 0.02 s (960 steps).
const double kRampSeconds = (double) 0.02f;
constexpr double kDeltaRampSeconds = 0.02;
constexpr double kSlotTrimSeconds = 0.1;
constexpr double kLoudnessSeconds = 0.4;
constexpr double kHeadroomMeasureSeconds = 3.0;
constexpr double kAutoGainSettleSeconds = 0.5;
constexpr double kAutoGainWindowSeconds = 2.5;

double usableSampleRate (double rate) noexcept
{
    if (! std::isfinite (rate) || rate <= 0.0)
        return kFallbackSampleRate;
    return std::clamp (rate, kLowestSampleRate, kHighestSampleRate);
}

void sizeBuffer (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples)
{
    if (buffer.getNumChannels() != numChannels || buffer.getNumSamples() != numSamples)
        buffer.setSize (numChannels, numSamples);
    buffer.clear();
}
} // namespace

Engine::Engine() = default;
Engine::~Engine() = default;

int32_t Engine::latencyFor (const EngineSettings& snapshot, bool nonRealtime, double rate)
{
    // An oversampler's delay depends on its stages alone, not on the rate or the block size.
    static const OversamplingLatencies latencies = []
    {
        OversamplingLatencies l {};
        for (int index = 1; index < kNumOversamplingIndexes; ++index)
            l[(size_t) index] = oversamplerLatency (makeOversampler (index, 1).get());
        return l;
    }();
    return chooseOversampling (snapshot, nonRealtime, usableSampleRate (rate), latencies).latency;
}

void Engine::prepare (double newSampleRate, int newMaxBlockSize, const EngineSettings& snapshot)
{
    settings = snapshot;
    sampleRate = usableSampleRate (newSampleRate);
    maxBlockSize = std::max (1, newMaxBlockSize);

    for (int index = 1; index < kNumOversamplingIndexes; ++index)
    {
        oversamplers[(size_t) index] = makeOversampler (index, maxBlockSize);
        sidechainOversamplers[(size_t) index] = makeOversampler (index, maxBlockSize);
        oversamplingLatencies[(size_t) index] = oversamplerLatency (oversamplers[(size_t) index].get());
    }

    inputGain.reset (sampleRate, kRampSeconds);
    mixRamp.reset (sampleRate, kRampSeconds);
    dryGain.reset (sampleRate, kRampSeconds);

    sizeBuffer (inputCopy, 2, maxBlockSize);
    sizeBuffer (sidechainCopy, 2, maxBlockSize);
    sizeBuffer (monoPartner, 1, maxBlockSize);
    const auto runningMax = (size_t) maxBlockSize << (kNumOversamplingIndexes - 1);
    for (auto* scratch : { &wiringScratch.monoRight, &wiringScratch.inputLeft, &wiringScratch.inputRight,
                           &wiringScratch.listenLeft, &wiringScratch.listenRight, &wiringScratch.nukeLeft,
                           &wiringScratch.nukeRight, &wiringScratch.unit2Left, &wiringScratch.unit2Right })
        scratch->assign (runningMax, 0.0f);
    wiringScratch.keyPairs.assign (2 * runningMax, 0.0f);
    sizeBuffer (padRing, 2, kPadRingSize);
    sizeBuffer (dryRing, 2, kPadRingSize);
    lookahead.prepare (sampleRate, maxBlockSize);
    padWritePos = dryWritePos = 0;

    loudnessCoef = (float) std::exp (-1.0 / (kLoudnessSeconds * sampleRate));
    loudnessPower = 0.0f;
    headroomSamples = (int64_t) (kHeadroomMeasureSeconds * sampleRate);
    agSettleSamples = (int64_t) (kAutoGainSettleSeconds * sampleRate);
    agWindowSamples = (int64_t) (kAutoGainWindowSeconds * sampleRate);

    slotTrimGain.reset (sampleRate, kSlotTrimSeconds);
    // Advanced per oversampled sample but timed in host samples: at factor F they take 20/F ms.
    unitBlendRamp.reset (sampleRate, kRampSeconds);
    unit2InputGain.reset (sampleRate, kRampSeconds);
    sideMixRamp.reset (sampleRate, kRampSeconds);
    deltaRamp.reset (sampleRate, kDeltaRampSeconds);

    const auto targets = rampTargetsFor (snapshot);
    sideMixRamp.setCurrentAndTargetValue (targets.sideMix);
    deltaRamp.setCurrentAndTargetValue (targets.delta);

    // A switch or cross-fade of the previous run means nothing for the new one.
    topologyFadeCount = 0;
    switchFade.clear();

    liveAutoGain.prepare (sampleRate);

    // Any value that differs between instances and preparations will do.
    noiseRandom.setSeed (juce::Time::getHighResolutionTicks()
                         ^ (juce::int64) reinterpret_cast<juce::pointer_sized_int> (this));
    noiseState[0] = noiseState[1] = 0.0f;

    // The first choice after prepare applies at once, without a fade, and tunes the strips.
    oversamplingIndex = -1;
    update (settings, nonRealtime);

    const auto t = rampTargetsFor (settings);
    inputGain.setCurrentAndTargetValue (t.inputGain);
    mixRamp.setCurrentAndTargetValue (t.mix);
    dryGain.setCurrentAndTargetValue (t.dryGain);
    unitBlendRamp.setCurrentAndTargetValue (t.unitBlend);
    unit2InputGain.setCurrentAndTargetValue (t.unit2InputGain);
    slotTrimGain.setCurrentAndTargetValue (t.slotTrimGain);
}

void Engine::update (const EngineSettings& snapshot, bool isNonRealtime)
{
    EngineSettings next = snapshot;

    // A topology change arriving during a cross-fade waits for the next update after it.
    if (settingsApplied && topologyFadeCount != 0)
        applyTopologyKey (next, topologyKeyOf (settings));

    if (settingsApplied && topologyKeyOf (next) != topologyKeyOf (settings))
        startTopologyFade();

    settingsApplied = true;
    settings = next;
    nonRealtime = isNonRealtime;

    setRampTargets (rampTargetsFor (settings));
    updateStrips();
    chooseOversamplingAndLookahead();
    noiseLevel = hissLevelFor (settings);
}

void Engine::startTopologyFade() noexcept
{
    // The fade-out twins carry on with the outgoing wiring; processCore starts the cross-fade.
    fadeUnit1 = unit1;
    fadeUnit2 = unit2;
    fadeNuke = nuke;
    fadeUnit1Side = unit1Side;
    fadeNukeSide = nukeSide;
    fadeUnit2Side = unit2Side;
    fadeRoleRunning = liveRoleRunning;
    fadeRouting = routingFor (settings);
    topologyFadeCount = -1;
}

void Engine::setRampTargets (const RampTargets& t) noexcept
{
    inputGain.setTargetValue (t.inputGain);
    outputGain.setTargetValue (t.outputGain);
    mixRamp.setTargetValue (t.mix);
    dryGain.setTargetValue (t.dryGain);
    deltaRamp.setTargetValue (t.delta);
    nukeBlendRamp.setTargetValue (t.nukeBlend);
    sideInputGain.setTargetValue (t.sideInputGain);
    sideOutputGain.setTargetValue (t.sideOutputGain);
    sideMixRamp.setTargetValue (t.sideMix);
    sideUnit2InputGain.setTargetValue (t.sideUnit2InputGain);
    sideUnit2OutputGain.setTargetValue (t.sideUnit2OutputGain);
    unitBlendRamp.setTargetValue (t.unitBlend);
    unit2InputGain.setTargetValue (t.unit2InputGain);
    unit2OutputGain.setTargetValue (t.unit2OutputGain);
    slotTrimGain.setTargetValue (t.slotTrimGain);
}

void Engine::updateStrips() noexcept
{
    // Every live role, running or not, so a role that starts to run has current settings. The
    // fade-out twins keep the settings they were copied with.
    const auto s = stripSettingsFor (settings);
    unit1.update (s.unit1);
    nuke.update (s.nuke);
    unit2.update (s.unit2);
    unit1Side.update (s.unit1Side);
    nukeSide.update (s.nukeSide);
    unit2Side.update (s.unit2Side);
}

Engine::StripSet Engine::liveStrips() noexcept
{
    return { unit1, unit2, nuke, unit1Side, unit2Side, nukeSide, liveRoleRunning };
}

Engine::StripSet Engine::fadeStrips() noexcept
{
    return { fadeUnit1, fadeUnit2, fadeNuke, fadeUnit1Side, fadeUnit2Side, fadeNukeSide, fadeRoleRunning };
}

LookaheadCurve Engine::unit1Curve() const noexcept
{
    return { unit1.compresses(), unit1.thresholdDb(), unit1.ratio(), unit1.kneeDb() };
}
} // namespace tarvo
