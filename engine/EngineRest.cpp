// Engine: the rest state that lets a silent processor skip the engine. The processor snapshots
// the moving state, checks after every update that nothing moved or changed, and while it does
// only advances the counters that processing silence would advance. Audio thread only.

#include "engine/Engine.h"

#include <cmath>
#include <initializer_list>

namespace tarvo
{
namespace
{
constexpr float kTinyStateFloor = 1.0e-20f;

bool sameScalars (const Engine::RestScalars& a, const Engine::RestScalars& b) noexcept
{
    // Floats compared exactly: a NaN never matches, so a poisoned state never rests.
    return a.lookaheadHeldDb == b.lookaheadHeldDb && a.agDryPower == b.agDryPower
        && a.agOutPower == b.agOutPower && a.autoGainGain == b.autoGainGain
        && a.lookaheadHoldCount == b.lookaheadHoldCount && a.lookaheadSamples == b.lookaheadSamples
        && a.lookaheadWindow == b.lookaheadWindow && a.oversamplingIndex == b.oversamplingIndex
        && a.padDelay == b.padDelay && a.activeLatency == b.activeLatency
        && a.latencySamples == b.latencySamples;
}

template <typename Ramp>
bool anySmoothing (std::initializer_list<const Ramp*> ramps) noexcept
{
    for (const Ramp* ramp : ramps)
        if (ramp->isSmoothing())
            return true;
    return false;
}
} // namespace

std::array<const UnitModel*, Engine::numRoles> Engine::liveRoles() const noexcept
{
    return { &unit1, &nuke, &unit2, &unit1Side, &nukeSide, &unit2Side };
}

Engine::RestScalars Engine::currentRestScalars() const noexcept
{
    RestScalars r;
    r.lookaheadHeldDb = lookahead.heldDb;
    r.agDryPower = liveAutoGain.dryPower;
    r.agOutPower = liveAutoGain.outPower;
    r.autoGainGain = liveAutoGain.gain();
    r.lookaheadHoldCount = lookahead.holdCount;
    r.lookaheadSamples = lookahead.samples;
    r.lookaheadWindow = lookahead.window;
    r.oversamplingIndex = oversamplingIndex;
    r.padDelay = padDelay;
    r.activeLatency = activeLatency;
    r.latencySamples = latencySamples;
    return r;
}

void Engine::captureRestState() noexcept
{
    const auto live = liveRoles();
    for (size_t role = 0; role < live.size(); ++role)
        restStrips[role] = *live[role];
    restScalars = currentRestScalars();
}

bool Engine::isSettled() const noexcept
{
    // Nothing switching or running on its own.
    if (topologyFadeCount != 0 || switchFade.fadeInCount != 0 || switchFade.fadeOutCount != 0
        || switchFade.pendingOversamplingIndex >= 0 || switchFade.pendingLookahead >= 0
        || oversamplingIndex < 0 || noiseLevel > 0.0f || settings.autoGain)
        return false;

    // The live auto gain glides back to exactly 1 before it stops; a measurement needs the signal.
    if (liveAutoGain.gainOffset != 0.0f || isMeasuring())
        return false;

    if (anySmoothing<GainRamp> ({ &inputGain, &outputGain, &unit2OutputGain, &slotTrimGain, &unit2InputGain })
        || anySmoothing<BlendRamp> ({ &dryGain, &mixRamp, &nukeBlendRamp, &unitBlendRamp, &deltaRamp }))
        return false;

    // The second channel's ramps only run while the stereo image is split.
    if (routingFor (settings).splitStereo
        && (anySmoothing<GainRamp> ({ &sideUnit2InputGain, &sideUnit2OutputGain, &sideInputGain, &sideOutputGain })
            || sideMixRamp.isSmoothing()))
        return false;

    return true;
}

bool Engine::isAtRest() const noexcept
{
    if (! isSettled() || ! sameScalars (currentRestScalars(), restScalars))
        return false;

    // A parameter move retunes a strip (or starts a ramp above), so it shows here.
    const auto live = liveRoles();
    for (size_t role = 0; role < live.size(); ++role)
        if (! UnitModel::sameState (*live[role], restStrips[role]))
            return false;
    return true;
}

void Engine::skipBlock (int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    // The strips that ran at the last processed sample are the ones silence would run: at rest
    // the wiring, the nuke blend and the channel count cannot have changed since.
    const int stripSamples = numSamples << std::max (oversamplingIndex, 0);
    UnitModel* live[numRoles] = { &unit1, &nuke, &unit2, &unit1Side, &nukeSide, &unit2Side };
    for (int role = 0; role < numRoles; ++role)
        if (liveRoleRunning[(size_t) role])
            live[role]->skipSamples (stripSamples);

    // The rings are not written: the engine only rests after they have filled with silence.
    lookahead.writePos = (int32_t) ((lookahead.writePos + numSamples) & (Lookahead::kRingSize - 1));
    padWritePos = (int32_t) ((padWritePos + numSamples) & (kPadRingSize - 1));
    dryWritePos = (int32_t) ((dryWritePos + numSamples) & (kPadRingSize - 1));

    // The output loudness decays as over that much silence, so the level match reads silence.
    if (loudnessPower > 0.0f)
    {
        loudnessPower = (float) ((double) loudnessPower * std::pow ((double) loudnessCoef, (double) numSamples));
        if (! std::isnormal (loudnessPower))
            loudnessPower = 0.0f;
        updateLoudness();
    }

    gainReduction1Db = gainReduction2Db = 0.0f;
    gainReduction2MeterDb.store (0.0f, std::memory_order_relaxed);
}

void Engine::flushAllTinyStates() noexcept
{
    for (UnitModel* strip : { &unit1, &nuke, &unit2, &fadeUnit1, &fadeUnit2, &fadeNuke, &unit1Side, &nukeSide,
                              &fadeUnit1Side, &fadeNukeSide, &unit2Side, &fadeUnit2Side })
        strip->flushTinyStates (kTinyStateFloor);
}
} // namespace tarvo
