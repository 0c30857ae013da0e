// Engine: oversampling and lookahead choice, the faded switch, and retuning the strips.

#include "engine/Engine.h"

#include "engine/RampTargets.h"

#include <cmath>
#include <initializer_list>

namespace tarvo
{
namespace
{
constexpr double kFadeOutSeconds = 0.02;
constexpr double kFadeInSeconds = 0.02;
constexpr double kIndexFadeInSeconds = 0.03;   // a new rate settles a little longer
const double kRampSeconds = (double) 0.02f;

void snap (Engine::GainRamp& ramp, double rate, float value) noexcept
{
    ramp.reset (rate, kRampSeconds);
    ramp.setCurrentAndTargetValue (value);
}

void snap (Engine::BlendRamp& ramp, double rate, float value) noexcept
{
    ramp.reset (rate, kRampSeconds);
    ramp.setCurrentAndTargetValue (value);
}
} // namespace

void Engine::chooseOversamplingAndLookahead() noexcept
{
    const auto choice = chooseOversampling (settings, nonRealtime, sampleRate, oversamplingLatencies);
    latencySamples = choice.latency;
    pendingPadDelay = choice.padDelay;

    // Only the lookahead window can change on a running signal; anything that moves the wet or
    // the dry path in time (index, delay, pad, alignment) goes through the fade.
    const bool firstChoice = oversamplingIndex < 0;
    const bool sameTiming = choice.index == oversamplingIndex && choice.lookahead == lookahead.samples
                            && choice.padDelay == padDelay && choice.latency == activeLatency;

    if (firstChoice || sameTiming)
    {
        switchFade.cancelPending();
        padDelay = pendingPadDelay;
        lookahead.samples = choice.lookahead;
        lookahead.window = choice.lookaheadWindow;
        activeLatency = latencySamples;
        setOversamplingIndex (choice.index);
        return;
    }

    switchFade.request (choice.index, choice.lookahead, choice.lookaheadWindow,
                        (int32_t) std::max (1L, std::lrint (kFadeOutSeconds * sampleRate)));
}

void Engine::applyPendingSwitch() noexcept
{
    const int32_t index = switchFade.pendingOversamplingIndex;
    const bool changesIndex = index >= 0 && index != oversamplingIndex;

    if (switchFade.pendingLookahead >= 0)
    {
        lookahead.window = switchFade.pendingLookaheadWindow;
        lookahead.samples = switchFade.pendingLookahead;
    }
    padDelay = pendingPadDelay;
    activeLatency = latencySamples;

    if (index >= 0)
        setOversamplingIndex (index);   // a changed index starts its own fade-in
    if (! changesIndex)
        switchFade.startFadeIn ((int32_t) std::max (1L, std::lrint (kFadeInSeconds * sampleRate)));

    switchFade.clearPending();
}

void Engine::setOversamplingIndex (int index) noexcept
{
    if (index == oversamplingIndex)
        return;

    if (oversamplingIndex >= 0)
        switchFade.startFadeIn ((int32_t) std::max (1L, std::lrint (kIndexFadeInSeconds * sampleRate)));

    oversamplingIndex = index;
    topologyFadeCount = 0;   // the switch has its own fade; the fade-out twins are not retuned

    const double runningRate = sampleRate * (double) (1 << index);
    for (UnitModel* strip : { &unit1, &nuke, &unit2, &unit1Side, &nukeSide, &unit2Side })
    {
        strip->setSampleRate (runningRate);
        strip->setAntiAliasing (index > 0);
    }

    // The ramps advanced per oversampled sample: 20 ms at the new rate, starting at their goals.
    const auto t = rampTargetsFor (settings);
    snap (sideInputGain, runningRate, t.sideInputGain);
    snap (sideOutputGain, runningRate, t.sideOutputGain);
    snap (sideUnit2InputGain, runningRate, t.sideUnit2InputGain);
    snap (sideUnit2OutputGain, runningRate, t.sideUnit2OutputGain);
    snap (outputGain, runningRate, t.outputGain);
    snap (unit2OutputGain, runningRate, t.unit2OutputGain);
    snap (nukeBlendRamp, runningRate, t.nukeBlend);

    if (index > 0)
    {
        oversamplers[(size_t) index]->reset();
        sidechainOversamplers[(size_t) index]->reset();
    }
}
} // namespace tarvo
