// Engine: the sample core. Runs once per sub-block at the running rate and wires the strips into
// the configured topology; during a topology change it also runs the fade-out twins with the
// outgoing wiring and cross-fades from their result to the new one.

#include "engine/Engine.h"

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

// The strips may M-S encode the key pair, so each wiring gets its own copy.
const float* copyKey (const float* key, float (&copy)[2]) noexcept
{
    if (key == nullptr)
        return nullptr;
    copy[0] = key[0];
    copy[1] = key[1];
    return copy;
}

// Enters the wiring: copies the key and, in M-S on two channels, encodes signal and key alike.
// Returns whether the pair was encoded (and so must be decoded on the way out).
bool enterWiring (const Routing& q, float& left, float& right, int numCh, const float* keyIn,
                  float (&keyPair)[2], const float*& key) noexcept
{
    key = copyKey (keyIn, keyPair);
    const bool encoded = q.midSide && numCh == 2;
    if (encoded)
    {
        encodeMidSide (left, right);
        if (key != nullptr)
            encodeMidSide (keyPair[0], keyPair[1]);
    }
    return encoded;
}
} // namespace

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
    {
        processUnitOneAlone (channels, numCh, n, key, live.midSide && numCh == 2);
        return;
    }
    if (runsStripByStrip (live, numCh))
    {
        processStripByStrip (channels, n, key, live);
        return;
    }

    StripSet liveSet = liveStrips();
    StripSet fadeSet = fadeStrips();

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
        if (live.splitStereo)
            processSplitPair (liveSet, live, left, right, numCh, keySample, g, lookaheadDb, true);
        else
            processLinked (liveSet, live, left, right, numCh, keySample, g, lookaheadDb, true);

        if (fading)
        {
            float oldLeft = inLeft, oldRight = inRight;
            if (fadeRouting.splitStereo)
                processSplitPair (fadeSet, fadeRouting, oldLeft, oldRight, numCh, keySample, g, lookaheadDb, false);
            else
                processLinked (fadeSet, fadeRouting, oldLeft, oldRight, numCh, keySample, g, lookaheadDb, false);

            const float a = 1.0f - (float) topologyFadeCount / (float) topologyFadeLength;
            left = oldLeft + (left - oldLeft) * a;
            right = oldRight + (right - oldRight) * a;
            --topologyFadeCount;
        }

        channels[0][i] = left;
        if (numCh > 1)
            channels[1][i] = right;
    }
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

void Engine::processLinked (StripSet& s, const Routing& q, float& left, float& right, int numCh,
                            const float* keyIn, const SampleGains& g, float lookaheadDb, bool metering) noexcept
{
    float keyPair[2];
    const float* key = nullptr;
    const bool encoded = enterWiring (q, left, right, numCh, keyIn, keyPair, key);
    const float x = left, y = right;

    // Linked in series, unit 2 applies the output level and unit 1 runs at unity.
    wake (s.unit1, s.running[unit1Role]);
    s.unit1.process (left, right, q.serial && q.unitsLinked ? 1.0f : g.K, key, lookaheadDb);
    const float unit2Output = q.unitsLinked ? g.K : g.D;

    if (q.serial)
    {
        left *= g.J;
        right *= g.J;
        wake (s.unit2, s.running[unit2Role]);
        s.unit2.process (left, right, unit2Output, key, lookaheadDb);
        if (metering)
            gainReduction2Db = std::max (gainReduction2Db, s.unit2.gainReductionDb());
    }
    else if (q.parallel)
    {
        float p = x * g.J, r = y * g.J;
        wake (s.unit2, s.running[unit2Role]);
        s.unit2.process (p, r, unit2Output, key, lookaheadDb);
        if (metering)
            gainReduction2Db = std::max (gainReduction2Db, s.unit2.gainReductionDb());
        left += (p - left) * g.e;
        right += (r - right) * g.e;
    }
    else
    {
        s.running[unit2Role] = false;
    }

    if (g.I > 0.0f)
    {
        float m1 = x, m2 = y;   // the nuke layer hears the input, not unit 1
        wake (s.nuke, s.running[nukeRole]);
        s.nuke.process (m1, m2, g.K, key, lookaheadDb);
        left += (m1 - left) * g.I;
        right += (m2 - right) * g.I;
        if (metering)
            gainReduction1Db = std::max (gainReduction1Db, s.nuke.gainReductionDb() * g.I);
    }
    else
    {
        s.running[nukeRole] = false;
    }

    if (q.sidechainListen)
    {
        left = s.unit1.listenLeft();
        right = s.unit1.listenRight();
    }

    if (encoded)
        decodeMidSide (left, right);

    if (metering)
        gainReduction1Db = std::max ({ gainReduction1Db, lookaheadDb, s.unit1.gainReductionDb() });

    s.running[unit1SideRole] = s.running[unit2SideRole] = s.running[nukeSideRole] = false;
}

void Engine::processSplitPair (StripSet& s, const Routing& q, float& left, float& right, int numCh,
                               const float* keyIn, const SampleGains& g, float lookaheadDb, bool metering) noexcept
{
    float keyPair[2];
    const float* key = nullptr;
    const bool encoded = enterWiring (q, left, right, numCh, keyIn, keyPair, key);

    // Split: each channel has its own strips; the second one its own input offset and levels.
    const bool split = q.splitStereo && numCh == 2;
    if (split)
        right *= g.H;
    const float x = left, y = right;
    const float* keyA = key != nullptr ? &keyPair[0] : nullptr;
    const float* keyB = key != nullptr ? &keyPair[1] : nullptr;

    const bool unit2CarriesOutput = q.serial && q.unitsLinked;
    const float unit1Output = unit2CarriesOutput ? 1.0f : g.K;
    wake (s.unit1, s.running[unit1Role]);
    if (split)
    {
        wake (s.unit1Side, s.running[unit1SideRole]);
        UnitModel::processPair (s.unit1, s.unit1Side, left, right, unit1Output,
                                unit2CarriesOutput ? g.G / g.K : g.G, keyA, keyB, lookaheadDb);
    }
    else
    {
        s.unit1.process (left, right, unit1Output, key, lookaheadDb);
        s.running[unit1SideRole] = false;
    }

    const float outputA = q.unitsLinked ? g.K : g.D;
    const float outputB = q.unitsLinked ? (q.serial ? g.K : g.G) : g.E;
    const auto runUnit2 = [&] (float& p, float& r)
    {
        wake (s.unit2, s.running[unit2Role]);
        if (split)
        {
            wake (s.unit2Side, s.running[unit2SideRole]);
            UnitModel::processPair (s.unit2, s.unit2Side, p, r, outputA, outputB, keyA, keyB, lookaheadDb);
            if (metering)
                gainReduction2Db = std::max (gainReduction2Db, s.unit2Side.gainReductionDb());
        }
        else
        {
            s.unit2.process (p, r, outputA, key, lookaheadDb);
            s.running[unit2SideRole] = false;
        }
        if (metering)
            gainReduction2Db = std::max (gainReduction2Db, s.unit2.gainReductionDb());
    };

    if (q.serial)
    {
        left *= g.J;
        right *= split ? g.Fs : g.J;
        runUnit2 (left, right);
    }
    else if (q.parallel)
    {
        float p = x * g.J, r = y * (split ? g.Fs : g.J);
        runUnit2 (p, r);
        left += (p - left) * g.e;
        right += (r - right) * g.e;
    }
    else
    {
        s.running[unit2Role] = s.running[unit2SideRole] = false;
    }

    if (g.I > 0.0f)
    {
        float m1 = x, m2 = y;
        wake (s.nuke, s.running[nukeRole]);
        if (split)
        {
            // The split nuke pair never hears the external side chain.
            wake (s.nukeSide, s.running[nukeSideRole]);
            UnitModel::processPair (s.nuke, s.nukeSide, m1, m2, g.K, g.G, nullptr, nullptr, lookaheadDb);
            if (metering)
                gainReduction1Db = std::max (gainReduction1Db, s.nukeSide.gainReductionDb() * g.I);
        }
        else
        {
            s.nuke.process (m1, m2, g.K, key, lookaheadDb);
            s.running[nukeSideRole] = false;
        }
        left += (m1 - left) * g.I;
        right += (m2 - right) * g.I;
        if (metering)
            gainReduction1Db = std::max (gainReduction1Db, s.nuke.gainReductionDb() * g.I);
    }
    else
    {
        s.running[nukeRole] = s.running[nukeSideRole] = false;
    }

    if (q.sidechainListen)
    {
        left = s.unit1.listenLeft();
        right = split ? s.unit1Side.listenRight() : s.unit1.listenRight();
    }

    if (encoded)
        decodeMidSide (left, right);

    if (metering)
    {
        gainReduction1Db = std::max ({ gainReduction1Db, lookaheadDb, s.unit1.gainReductionDb() });
        if (split)
            gainReduction1Db = std::max (gainReduction1Db, s.unit1Side.gainReductionDb());
    }
}
} // namespace tarvo
