// Engine: the wirings beyond unit 1 alone, run strip by strip over chunks of the sub-block.
//
// Sample by sample, one sample's strips form a long serial path (unit 1's colour stage feeds
// unit 2's, the mix waits for both), and the next sample's work lies too far ahead for the
// processor to overlap with it. Strip by strip, consecutive samples of one strip overlap
// wherever the strip has no feedback. Every strip sees exactly the samples, gains, keys and
// lookahead floors the sample-by-sample loop gives it, in the same order, so the result is the
// same bit for bit. Audio thread; no allocation.

#include "engine/Engine.h"

#include "engine/MidSide.h"

#include <algorithm>

namespace tarvo
{
namespace
{
void wake (UnitModel& strip, bool& running) noexcept
{
    if (! running)
    {
        strip.reset();
        running = true;
    }
}
} // namespace

// The topology fade, side-chain listen (it reads unit 1's detector per sample), a nuke blend
// crossing zero and mono blocks keep the sample-by-sample loop.
bool Engine::runsStripByStrip (const Routing& live, int numCh) const noexcept
{
    return topologyFadeCount == 0 && numCh == 2 && ! live.sidechainListen && ! nukeBlendRamp.isSmoothing();
}

void Engine::processStripByStrip (float* const* channels, int n, const float* const* key, const Routing& q) noexcept
{
    for (int start = 0; start < n; start += StripChunk::size)
    {
        const int count = std::min (StripChunk::size, n - start);
        prepareStripChunk (channels[0] + start, channels[1] + start, count, key, start, q);
        runUnitOneAndNukeOverChunk (channels[0] + start, channels[1] + start, count, q);
        runUnitTwoOverChunk (channels[0] + start, channels[1] + start, count, q);
        blendNukeOverChunk (channels[0] + start, channels[1] + start, count);

        if (q.midSide)
            for (int i = 0; i < count; ++i)
                decodeMidSide (channels[0][start + i], channels[1][start + i]);
    }
}

// The chunk's ramp values and lookahead floors, the key pairs and the wiring's input (M-S encoded
// when asked; the second channel of a split pair with its own input offset).
void Engine::prepareStripChunk (float* left, float* right, int n, const float* const* key, int offset,
                                const Routing& q) noexcept
{
    auto& c = stripChunk;
    const int factorShift = std::max (oversamplingIndex, 0);
    for (int i = 0; i < n; ++i)
    {
        const SampleGains g = nextSampleGains (q.splitStereo);
        c.K[i] = g.K;
        c.D[i] = g.D;
        c.J[i] = g.J;
        c.e[i] = g.e;
        c.I[i] = g.I;
        c.G[i] = g.G;
        c.Fs[i] = g.Fs;
        c.E[i] = g.E;
        c.lookaheadDb[i] = lookahead.isActive() ? lookahead.grDb[(size_t) ((offset + i) >> factorShift)] : 0.0f;

        float l = left[i], r = right[i];
        if (key != nullptr)
        {
            float k0 = key[0][offset + i], k1 = key[1][offset + i];
            if (q.midSide)
                encodeMidSide (k0, k1);
            c.key[2 * i] = k0;
            c.key[2 * i + 1] = k1;
        }
        if (q.midSide)
            encodeMidSide (l, r);
        if (q.splitStereo)
            r *= g.H;
        left[i] = c.inLeft[i] = l;
        right[i] = c.inRight[i] = r;
    }
    c.keyed = key != nullptr;
}

// Unit 1 and the nuke layer both hear the wiring's input; split, both pairs run in one four-lane
// colour stage. A split nuke pair never hears the external side chain.
void Engine::runUnitOneAndNukeOverChunk (float* left, float* right, int n, const Routing& q) noexcept
{
    auto& c = stripChunk;
    StripSet s = liveStrips();
    // Linked in series, unit 2 applies the output level and unit 1 runs at unity.
    const bool unit2CarriesOutput = q.serial && q.unitsLinked;
    const bool split = q.splitStereo;
    c.nukeOn = nukeBlendRamp.getTargetValue() > 0.0f;
    float meter = gainReduction1Db;

    wake (s.unit1, s.running[unit1Role]);
    if (split)
        wake (s.unit1Side, s.running[unit1SideRole]);
    else
        s.running[unit1SideRole] = s.running[unit2SideRole] = s.running[nukeSideRole] = false;
    if (c.nukeOn)
    {
        wake (s.nuke, s.running[nukeRole]);
        if (split)
            wake (s.nukeSide, s.running[nukeSideRole]);
        std::copy (c.inLeft, c.inLeft + n, c.nukeLeft);
        std::copy (c.inRight, c.inRight + n, c.nukeRight);
    }
    else
    {
        s.running[nukeRole] = s.running[nukeSideRole] = false;
    }

    for (int i = 0; i < n; ++i)
    {
        c.outputA[i] = unit2CarriesOutput ? 1.0f : c.K[i];
        c.outputB[i] = unit2CarriesOutput ? c.G[i] / c.K[i] : c.G[i];
    }

    if (split)
    {
        const PairRun unit1Run { n, left, right, c.outputA, c.outputB, c.keyed ? c.key : nullptr, c.lookaheadDb, c.grA, c.grB };
        const PairRun nukeRun { n, c.nukeLeft, c.nukeRight, c.K, c.G, nullptr, c.lookaheadDb, c.nukeGrA, c.nukeGrB };
        if (c.nukeOn)
            UnitModel::processQuadRun (s.unit1, s.unit1Side, s.nuke, s.nukeSide, unit1Run, nukeRun, pairRunScratch);
        else
            UnitModel::processPairRun (s.unit1, s.unit1Side, unit1Run, pairRunScratch);

        for (int i = 0; i < n; ++i)
        {
            meter = std::max ({ meter, c.lookaheadDb[i], c.grA[i], c.grB[i] });
            if (c.nukeOn)
                meter = std::max ({ meter, c.nukeGrB[i] * c.I[i], c.nukeGrA[i] * c.I[i] });
        }
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            s.unit1.process (left[i], right[i], c.outputA[i], c.keyA (i), c.lookaheadDb[i]);
            meter = std::max ({ meter, c.lookaheadDb[i], s.unit1.gainReductionDb() });
            if (c.nukeOn)
            {
                s.nuke.process (c.nukeLeft[i], c.nukeRight[i], c.K[i], c.keyA (i), c.lookaheadDb[i]);
                meter = std::max (meter, s.nuke.gainReductionDb() * c.I[i]);
            }
        }
    }
    gainReduction1Db = meter;
}

// Unit 2 in series hears unit 1's output; in parallel it hears the wiring's input and is blended in.
void Engine::runUnitTwoOverChunk (float* left, float* right, int n, const Routing& q) noexcept
{
    auto& c = stripChunk;
    StripSet s = liveStrips();
    if (! q.serial && ! q.parallel)
    {
        s.running[unit2Role] = s.running[unit2SideRole] = false;
        return;
    }

    const bool split = q.splitStereo;
    float meter = gainReduction2Db;
    wake (s.unit2, s.running[unit2Role]);
    if (split)
        wake (s.unit2Side, s.running[unit2SideRole]);

    for (int i = 0; i < n; ++i)
    {
        c.unit2Left[i] = (q.serial ? left[i] : c.inLeft[i]) * c.J[i];
        c.unit2Right[i] = (q.serial ? right[i] : c.inRight[i]) * (split ? c.Fs[i] : c.J[i]);
        c.outputA[i] = q.unitsLinked ? c.K[i] : c.D[i];
        c.outputB[i] = q.unitsLinked ? (q.serial ? c.K[i] : c.G[i]) : c.E[i];
    }

    if (split)
    {
        const PairRun run { n, c.unit2Left, c.unit2Right, c.outputA, c.outputB, c.keyed ? c.key : nullptr, c.lookaheadDb,
                            c.grA, c.grB };
        UnitModel::processPairRun (s.unit2, s.unit2Side, run, pairRunScratch);
        for (int i = 0; i < n; ++i)
            meter = std::max ({ meter, c.grB[i], c.grA[i] });
    }
    else
    {
        for (int i = 0; i < n; ++i)
        {
            s.unit2.process (c.unit2Left[i], c.unit2Right[i], c.outputA[i], c.keyA (i), c.lookaheadDb[i]);
            meter = std::max (meter, s.unit2.gainReductionDb());
        }
    }

    for (int i = 0; i < n; ++i)
    {
        if (q.serial)
        {
            left[i] = c.unit2Left[i];
            right[i] = c.unit2Right[i];
        }
        else
        {
            left[i] += (c.unit2Left[i] - left[i]) * c.e[i];
            right[i] += (c.unit2Right[i] - right[i]) * c.e[i];
        }
    }
    gainReduction2Db = meter;
}

// The nuke layer is blended in after unit 2.
void Engine::blendNukeOverChunk (float* left, float* right, int n) noexcept
{
    const auto& c = stripChunk;
    if (! c.nukeOn)
        return;
    for (int i = 0; i < n; ++i)
    {
        left[i] += (c.nukeLeft[i] - left[i]) * c.I[i];
        right[i] += (c.nukeRight[i] - right[i]) * c.I[i];
    }
}
} // namespace tarvo
