// Engine: the sample core. Runs once per sub-block at the running rate and wires the strips into
// the configured topology; during a topology change it also runs the fade-out twins with the
// outgoing wiring and cross-fades from their result to the new one.

#include "engine/Engine.h"

#include "engine/ForceInline.h"
#include "engine/MidSide.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kTopologyFadeSeconds = 0.02;

// A role that starts to run again starts from a clean strip, not from the gain reduction frozen
// when it stopped.
void wake (UnitModel& strip, bool& running) noexcept
{
    if (! running)
    {
        strip.reset();
        running = true;
    }
}
} // namespace

// Split stereo on two channels: each channel has its own strips, the second one its own input
// offset and levels. Otherwise the pair runs linked through the first channel's strips.
Engine::Wiring Engine::wiringFor (const Routing& q, const SampleGains& g, int numCh) noexcept
{
    Wiring w;
    w.encoded = q.midSide && numCh == 2;
    w.split = q.splitStereo && numCh == 2;
    w.serial = q.serial;
    w.parallel = q.parallel;
    w.listen = q.sidechainListen;
    w.nukeOn = g.I > 0.0f;
    w.sideInput = g.H;

    // Linked in series, unit 2 applies the output level and unit 1 runs at unity.
    const bool unit2CarriesOutput = q.serial && q.unitsLinked;
    w.unit1Output = unit2CarriesOutput ? 1.0f : g.K;
    w.unit1SideOutput = unit2CarriesOutput && w.split ? g.G / g.K : g.G;
    w.unit2Input = g.J;
    w.unit2SideInput = w.split ? g.Fs : g.J;
    w.unit2Output = q.unitsLinked ? g.K : g.D;
    w.unit2SideOutput = q.unitsLinked ? (q.serial ? g.K : g.G) : g.E;
    w.unitBlend = g.e;
    w.nukeBlend = g.I;
    w.nukeOutput = g.K;
    w.nukeSideOutput = g.G;
    return w;
}

// Every role the wiring runs is awake; the others are marked stopped.
void Engine::wakeRoles (StripSet& s, const Wiring& w) noexcept
{
    auto& running = s.running;
    wake (s.unit1, running[unit1Role]);
    if (w.split)
        wake (s.unit1Side, running[unit1SideRole]);
    else
        running[unit1SideRole] = false;

    if (w.serial || w.parallel)
    {
        wake (s.unit2, running[unit2Role]);
        if (w.split)
            wake (s.unit2Side, running[unit2SideRole]);
        else
            running[unit2SideRole] = false;
    }
    else
    {
        running[unit2Role] = running[unit2SideRole] = false;
    }

    if (w.nukeOn)
    {
        wake (s.nuke, running[nukeRole]);
        if (w.split)
            wake (s.nukeSide, running[nukeSideRole]);
        else
            running[nukeSideRole] = false;
    }
    else
    {
        running[nukeRole] = running[nukeSideRole] = false;
    }
}

TARVO_FORCE_INLINE void Engine::runWiring (StripSet& s, const Wiring& w, float& left, float& right, const float* keyIn,
                                           float lookaheadDb, GainMeters* meters) noexcept
{
    // The strips may M-S encode the key pair, so each wiring gets its own copy.
    float keyPair[2];
    const float* key = nullptr;
    if (keyIn != nullptr)
    {
        keyPair[0] = keyIn[0];
        keyPair[1] = keyIn[1];
        key = keyPair;
    }
    if (w.encoded)
    {
        encodeMidSide (left, right);
        if (key != nullptr)
            encodeMidSide (keyPair[0], keyPair[1]);
    }

    if (w.split)
        right *= w.sideInput;
    const float x = left, y = right;
    const float* keyA = key != nullptr ? &keyPair[0] : nullptr;
    const float* keyB = key != nullptr ? &keyPair[1] : nullptr;

    if (w.split)
        UnitModel::processPair (s.unit1, s.unit1Side, left, right, w.unit1Output, w.unit1SideOutput, keyA, keyB, lookaheadDb);
    else
        s.unit1.process (left, right, w.unit1Output, key, lookaheadDb);

    if (w.serial || w.parallel)
    {
        // In series unit 2 hears unit 1; in parallel it hears the input and is blended in.
        float p = (w.serial ? left : x) * w.unit2Input;
        float r = (w.serial ? right : y) * w.unit2SideInput;
        if (w.split)
        {
            UnitModel::processPair (s.unit2, s.unit2Side, p, r, w.unit2Output, w.unit2SideOutput, keyA, keyB, lookaheadDb);
            if (meters != nullptr)
                meters->unit2 = std::max (meters->unit2, s.unit2Side.gainReductionDb());
        }
        else
        {
            s.unit2.process (p, r, w.unit2Output, key, lookaheadDb);
        }
        if (meters != nullptr)
            meters->unit2 = std::max (meters->unit2, s.unit2.gainReductionDb());

        if (w.serial)
        {
            left = p;
            right = r;
        }
        else
        {
            left += (p - left) * w.unitBlend;
            right += (r - right) * w.unitBlend;
        }
    }

    if (w.nukeOn)
    {
        float m1 = x, m2 = y;   // the nuke layer hears the input, not unit 1
        if (w.split)
        {
            // The split nuke pair never hears the external side chain.
            UnitModel::processPair (s.nuke, s.nukeSide, m1, m2, w.nukeOutput, w.nukeSideOutput, nullptr, nullptr, lookaheadDb);
            if (meters != nullptr)
                meters->unit1 = std::max (meters->unit1, s.nukeSide.gainReductionDb() * w.nukeBlend);
        }
        else
        {
            s.nuke.process (m1, m2, w.nukeOutput, key, lookaheadDb);
        }
        left += (m1 - left) * w.nukeBlend;
        right += (m2 - right) * w.nukeBlend;
        if (meters != nullptr)
            meters->unit1 = std::max (meters->unit1, s.nuke.gainReductionDb() * w.nukeBlend);
    }

    if (w.listen)
    {
        left = s.unit1.listenLeft();
        right = w.split ? s.unit1Side.listenRight() : s.unit1.listenRight();
    }

    if (w.encoded)
        decodeMidSide (left, right);

    if (meters != nullptr)
    {
        meters->unit1 = std::max ({ meters->unit1, lookaheadDb, s.unit1.gainReductionDb() });
        if (w.split)
            meters->unit1 = std::max (meters->unit1, s.unit1Side.gainReductionDb());
    }
}

void Engine::processCore (float* const* channels, int numCh, int n, const float* const* key) noexcept
{
    const int factorShift = std::max (oversamplingIndex, 0);
    if (topologyFadeCount == -1)
    {
        topologyFadeLength = std::max (1, (int) std::lrint (kTopologyFadeSeconds * sampleRate * (double) (1 << factorShift)));
        topologyFadeCount = topologyFadeLength;
    }

    const Routing live = routingFor (settings);
    if (runsUnitOneAlone (live))
        processUnitOneAlone (channels, numCh, n, key, live.midSide && numCh == 2);
    else if (topologyFadeCount == 0 && wiringRampsAreSteady (live.splitStereo))
        processSteadyWiring (channels, numCh, n, key, live);
    else
        processMovingWiring (channels, numCh, n, key, live);
}

// Any wiring while a ramp moves or the topology cross-fades: gains and wiring per sample.
void Engine::processMovingWiring (float* const* channels, int numCh, int n, const float* const* key,
                                  const Routing& live) noexcept
{
    const int factorShift = std::max (oversamplingIndex, 0);
    StripSet liveSet = liveStrips();
    StripSet fadeSet = fadeStrips();
    GainMeters meters { gainReduction1Db, gainReduction2Db };

    for (int i = 0; i < n; ++i)
    {
        const float lookaheadDb = lookahead.isActive() ? lookahead.grDb[(size_t) (i >> factorShift)] : 0.0f;
        float left = channels[0][i];
        float right = numCh > 1 ? channels[1][i] : left;
        float keyPair[2] {};
        const float* keySample = nullptr;
        if (key != nullptr)
        {
            keyPair[0] = key[0][i];
            keyPair[1] = key[1][i];
            keySample = keyPair;
        }

        const bool fading = topologyFadeCount > 0;
        const bool sideRampsRun = live.splitStereo || (fading && fadeRouting.splitStereo != live.splitStereo);
        const SampleGains g = nextSampleGains (sideRampsRun);

        const float inLeft = left, inRight = right;
        const Wiring liveWiring = wiringFor (live, g, numCh);
        wakeRoles (liveSet, liveWiring);
        runWiring (liveSet, liveWiring, left, right, keySample, lookaheadDb, &meters);

        if (fading)
        {
            float oldLeft = inLeft, oldRight = inRight;
            const Wiring fadeWiring = wiringFor (fadeRouting, g, numCh);
            wakeRoles (fadeSet, fadeWiring);
            runWiring (fadeSet, fadeWiring, oldLeft, oldRight, keySample, lookaheadDb, nullptr);

            const float a = 1.0f - (float) topologyFadeCount / (float) topologyFadeLength;
            left = oldLeft + (left - oldLeft) * a;
            right = oldRight + (right - oldRight) * a;
            --topologyFadeCount;
        }

        channels[0][i] = left;
        if (numCh > 1)
            channels[1][i] = right;
    }
    gainReduction1Db = meters.unit1;
    gainReduction2Db = meters.unit2;
}

// No ramp of the wiring moves and no cross-fade runs: the wiring is resolved once for the whole
// sub-block. The moving loop would do the same, sample for sample.
bool Engine::wiringRampsAreSteady (bool sideRampsRun) const noexcept
{
    const bool mainSteady = ! outputGain.isSmoothing() && ! unit2OutputGain.isSmoothing() && ! unit2InputGain.isSmoothing()
                            && ! unitBlendRamp.isSmoothing() && ! nukeBlendRamp.isSmoothing();
    const bool sideSteady = ! sideInputGain.isSmoothing() && ! sideOutputGain.isSmoothing()
                            && ! sideUnit2InputGain.isSmoothing() && ! sideUnit2OutputGain.isSmoothing();
    return mainSteady && (sideSteady || ! sideRampsRun);
}

void Engine::processSteadyWiring (float* const* channels, int numCh, int n, const float* const* key,
                                  const Routing& live) noexcept
{
    StripSet strips = liveStrips();
    const Wiring w = wiringFor (live, nextSampleGains (live.splitStereo), numCh);   // targets: nothing moves
    wakeRoles (strips, w);

    // Strip by strip over the whole sub-block: no strip hears another strip's state, only its
    // output, so each one runs its own tight loop.
    SteadyRun run;
    run.left = channels[0];
    run.right = numCh > 1 ? channels[1] : wiringScratch.monoRight.data();
    run.n = n;
    run.factorShift = std::max (oversamplingIndex, 0);
    run.lookaheadDb = lookahead.isActive() ? lookahead.grDb.data() : nullptr;
    if (numCh < 2)
        std::copy (run.left, run.left + n, run.right);
    enterSteadyRun (run, w, key);

    GainMeters meters { gainReduction1Db, gainReduction2Db };
    runUnitOne (strips, w, run, meters);
    if (w.serial || w.parallel)
        runUnitTwo (strips, w, run, meters);
    if (w.nukeOn)
        runNuke (strips, w, run, meters);
    gainReduction1Db = meters.unit1;
    gainReduction2Db = meters.unit2;

    if (w.listen)
    {
        std::copy (wiringScratch.listenLeft.begin(), wiringScratch.listenLeft.begin() + n, run.left);
        std::copy (wiringScratch.listenRight.begin(), wiringScratch.listenRight.begin() + n, run.right);
    }
    if (w.encoded)
        for (int i = 0; i < n; ++i)
            decodeMidSide (run.left[i], run.right[i]);
}

// The wiring's entry step on the whole sub-block: the key pairs copied (the strips read a pair
// per sample), M-S encoding, the second channel's input offset, and the input kept for unit 2 in
// parallel and the nuke layer.
void Engine::enterSteadyRun (SteadyRun& run, const Wiring& w, const float* const* key) noexcept
{
    const int n = run.n;
    const bool encoded = w.encoded;
    if (key != nullptr)
    {
        float* const pairs = wiringScratch.keyPairs.data();
        for (int i = 0; i < n; ++i)
        {
            float first = key[0][i], second = key[1][i];
            if (encoded)
                encodeMidSide (first, second);
            pairs[2 * i] = first;
            pairs[2 * i + 1] = second;
        }
        run.keyPairs = pairs;
    }
    if (encoded)
        for (int i = 0; i < n; ++i)
            encodeMidSide (run.left[i], run.right[i]);
    if (w.split)
        for (int i = 0; i < n; ++i)
            run.right[i] *= w.sideInput;
    if (w.parallel || w.nukeOn)
    {
        std::copy (run.left, run.left + n, wiringScratch.inputLeft.begin());
        std::copy (run.right, run.right + n, wiringScratch.inputRight.begin());
    }
}

// A split pair's run over the sub-block, on the given channel arrays.
PairRun Engine::pairRunOf (const SteadyRun& run, float* left, float* right, float outputA, float outputB, bool keyed,
                           float& meter, float meterScale, bool meterLookahead) const noexcept
{
    PairRun p;
    p.n = run.n;
    p.left = left;
    p.right = right;
    p.outputA = outputA;
    p.outputB = outputB;
    p.keys = keyed ? run.keyPairs : nullptr;
    p.lookaheadDb = run.lookaheadDb;
    p.factorShift = run.factorShift;
    p.meter = &meter;
    p.meterScale = meterScale;
    p.meterLookahead = meterLookahead;
    return p;
}

// Split without side-chain listen: unit 1's pair runs on its own, or together with the nuke
// layer's pair (both hear the wiring's input) in one four-lane colour stage; the nuke layer's
// output waits in the scratch until runNuke blends it in.
// Side-chain listen reads unit 1's detector sample by sample, so it keeps the per-sample loops.
bool Engine::runsPairRuns (const Wiring& w) noexcept
{
    return w.split && ! w.listen;
}

bool Engine::runSplitUnitOne (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept
{
    if (! runsPairRuns (w))
        return false;

    const PairRun unit1Run = pairRunOf (run, run.left, run.right, w.unit1Output, w.unit1SideOutput, true, meters.unit1, 1.0f, true);
    if (! w.nukeOn)
    {
        UnitModel::processPairRun (s.unit1, s.unit1Side, unit1Run, pairRunScratch);
        return true;
    }

    float* const nukeLeft = wiringScratch.nukeLeft.data();
    float* const nukeRight = wiringScratch.nukeRight.data();
    std::copy (wiringScratch.inputLeft.begin(), wiringScratch.inputLeft.begin() + run.n, nukeLeft);
    std::copy (wiringScratch.inputRight.begin(), wiringScratch.inputRight.begin() + run.n, nukeRight);
    // The split nuke pair never hears the external side chain.
    const PairRun nukeRun = pairRunOf (run, nukeLeft, nukeRight, w.nukeOutput, w.nukeSideOutput, false, meters.unit1,
                                       w.nukeBlend, false);
    UnitModel::processQuadRun (s.unit1, s.unit1Side, s.nuke, s.nukeSide, unit1Run, nukeRun, pairRunScratch);
    return true;
}

void Engine::runUnitOne (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept
{
    if (runSplitUnitOne (s, w, run, meters))
        return;

    // Locals: the strips are called out of line, so members and references would be reloaded
    // after every call.
    float* const left = run.left;
    float* const right = run.right;
    float* const listenLeft = w.listen ? wiringScratch.listenLeft.data() : nullptr;
    float* const listenRight = wiringScratch.listenRight.data();
    const float output = w.unit1Output, sideOutput = w.unit1SideOutput;
    float meter = meters.unit1;

    if (w.split)
    {
        for (int i = 0; i < run.n; ++i)
        {
            const float lookaheadDb = run.lookaheadAt (i);
            const float* key = run.keyPairAt (i);
            UnitModel::processPair (s.unit1, s.unit1Side, left[i], right[i], output, sideOutput, key,
                                    key != nullptr ? key + 1 : nullptr, lookaheadDb);
            meter = std::max ({ meter, lookaheadDb, s.unit1.gainReductionDb(), s.unit1Side.gainReductionDb() });
            if (listenLeft != nullptr)
            {
                listenLeft[i] = s.unit1.listenLeft();
                listenRight[i] = s.unit1Side.listenRight();
            }
        }
    }
    else
    {
        for (int i = 0; i < run.n; ++i)
        {
            const float lookaheadDb = run.lookaheadAt (i);
            s.unit1.process (left[i], right[i], output, run.keyPairAt (i), lookaheadDb);
            meter = std::max ({ meter, lookaheadDb, s.unit1.gainReductionDb() });
            if (listenLeft != nullptr)
            {
                listenLeft[i] = s.unit1.listenLeft();
                listenRight[i] = s.unit1.listenRight();
            }
        }
    }
    meters.unit1 = meter;
}

// In series unit 2 hears unit 1 and replaces its output; in parallel it hears the input and is
// blended in.
void Engine::runUnitTwo (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept
{
    float* const left = run.left;
    float* const right = run.right;
    const float* const heardLeft = w.serial ? left : wiringScratch.inputLeft.data();
    const float* const heardRight = w.serial ? right : wiringScratch.inputRight.data();
    const float blend = w.unitBlend;
    const bool serial = w.serial, split = w.split;
    const float input = w.unit2Input, sideInput = w.unit2SideInput;
    const float output = w.unit2Output, sideOutput = w.unit2SideOutput;
    float meter = meters.unit2;

    float* const p = wiringScratch.unit2Left.data();
    float* const r = wiringScratch.unit2Right.data();
    for (int i = 0; i < run.n; ++i)
    {
        p[i] = heardLeft[i] * input;
        r[i] = heardRight[i] * sideInput;
    }

    if (split)
    {
        UnitModel::processPairRun (s.unit2, s.unit2Side, pairRunOf (run, p, r, output, sideOutput, true, meter, 1.0f, false),
                                   pairRunScratch);
    }
    else
    {
        for (int i = 0; i < run.n; ++i)
        {
            s.unit2.process (p[i], r[i], output, run.keyPairAt (i), run.lookaheadAt (i));
            meter = std::max (meter, s.unit2.gainReductionDb());
        }
    }

    for (int i = 0; i < run.n; ++i)
    {
        if (serial)
        {
            left[i] = p[i];
            right[i] = r[i];
        }
        else
        {
            left[i] += (p[i] - left[i]) * blend;
            right[i] += (r[i] - right[i]) * blend;
        }
    }
    meters.unit2 = meter;
}

// The nuke layer hears the input, not unit 1; the split nuke pair never hears the external side
// chain.
void Engine::runNuke (StripSet& s, const Wiring& w, const SteadyRun& run, GainMeters& meters) noexcept
{
    float* const left = run.left;
    float* const right = run.right;
    const float* const inputLeft = wiringScratch.inputLeft.data();
    const float* const inputRight = wiringScratch.inputRight.data();
    const float blend = w.nukeBlend, output = w.nukeOutput, sideOutput = w.nukeSideOutput;
    const bool split = w.split;
    float meter = meters.unit1;

    if (runsPairRuns (w))
    {
        // Already run together with unit 1 (runSplitUnitOne).
        const float* const nukeLeft = wiringScratch.nukeLeft.data();
        const float* const nukeRight = wiringScratch.nukeRight.data();
        for (int i = 0; i < run.n; ++i)
        {
            left[i] += (nukeLeft[i] - left[i]) * blend;
            right[i] += (nukeRight[i] - right[i]) * blend;
        }
        return;
    }

    for (int i = 0; i < run.n; ++i)
    {
        float m1 = inputLeft[i], m2 = inputRight[i];
        const float lookaheadDb = run.lookaheadAt (i);
        if (split)
        {
            UnitModel::processPair (s.nuke, s.nukeSide, m1, m2, output, sideOutput, nullptr, nullptr, lookaheadDb);
            meter = std::max ({ meter, s.nukeSide.gainReductionDb() * blend, s.nuke.gainReductionDb() * blend });
        }
        else
        {
            s.nuke.process (m1, m2, output, run.keyPairAt (i), lookaheadDb);
            meter = std::max (meter, s.nuke.gainReductionDb() * blend);
        }
        left[i] += (m1 - left[i]) * blend;
        right[i] += (m2 - right[i]) * blend;
    }
    meters.unit1 = meter;
}

// The plainest wiring: unit 1 alone on a linked pair, no topology fade, and no ramp moving but
// the output gain. The general loop would do the same, sample for sample.
bool Engine::runsUnitOneAlone (const Routing& live) const noexcept
{
    return topologyFadeCount == 0 && ! live.splitStereo && ! live.serial && ! live.parallel && ! live.sidechainListen
           && ! unit2OutputGain.isSmoothing() && ! unit2InputGain.isSmoothing() && ! unitBlendRamp.isSmoothing()
           && ! nukeBlendRamp.isSmoothing() && nukeBlendRamp.getTargetValue() <= 0.0f;
}

void Engine::processUnitOneAlone (float* const* channels, int numCh, int n, const float* const* key, bool encoded) noexcept
{
    const int factorShift = std::max (oversamplingIndex, 0);
    auto& running = liveRoleRunning;
    wake (unit1, running[unit1Role]);
    running[unit2Role] = running[nukeRole] = running[unit1SideRole] = running[unit2SideRole] = running[nukeSideRole] = false;

    float meter = gainReduction1Db;
    if (numCh == 2 && key == nullptr && ! encoded && ! outputGain.isSmoothing())
    {
        gainReduction1Db = unit1.processRun (channels[0], channels[1], n, outputGain.getTargetValue(),
                                             lookahead.isActive() ? lookahead.grDb.data() : nullptr, factorShift, meter);
        return;
    }

    for (int i = 0; i < n; ++i)
    {
        const float lookaheadDb = lookahead.isActive() ? lookahead.grDb[(size_t) (i >> factorShift)] : 0.0f;
        float left = channels[0][i];
        float right = numCh > 1 ? channels[1][i] : left;
        float keyPair[2];
        const float* keySample = nullptr;
        if (key != nullptr)
        {
            keyPair[0] = key[0][i];
            keyPair[1] = key[1][i];
            keySample = keyPair;
        }

        if (encoded)
        {
            encodeMidSide (left, right);
            if (keySample != nullptr)
                encodeMidSide (keyPair[0], keyPair[1]);
        }
        unit1.process (left, right, outputGain.getNextValue(), keySample, lookaheadDb);
        if (encoded)
            decodeMidSide (left, right);

        meter = std::max ({ meter, lookaheadDb, unit1.gainReductionDb() });
        channels[0][i] = left;
        if (numCh > 1)
            channels[1][i] = right;
    }
    gainReduction1Db = meter;
}

Engine::SampleGains Engine::nextSampleGains (bool sideRampsRun) noexcept
{
    SampleGains g;
    g.K = outputGain.getNextValue();
    g.D = unit2OutputGain.getNextValue();
    g.J = unit2InputGain.getNextValue();
    g.e = unitBlendRamp.getNextValue();
    g.I = nukeBlendRamp.getNextValue();
    if (sideRampsRun)
    {
        g.H = sideInputGain.getNextValue();
        g.G = sideOutputGain.getNextValue();
        g.Fs = sideUnit2InputGain.getNextValue();
        g.E = sideUnit2OutputGain.getNextValue();
    }
    else
    {
        g.H = g.G = g.Fs = g.E = 1.0f;
    }
    return g;
}

} // namespace tarvo
