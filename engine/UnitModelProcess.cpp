// UnitModel per-sample gain path: detector, static curve, ballistics, punch, overshoot, stereo
// link and the control tick, handing one gain per lane to the colour stage. Audio thread; only
// the fast primitives, no allocation.

#include "engine/UnitModel.h"

#include "engine/ColourStage.h"
#include "engine/FastMath.h"
#include "engine/ForceInline.h"
#include "engine/StaticCurves.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kLevelOffset = 1.0e-9f;         // keeps log2 away from 0: silence reads about -180 dB
constexpr float kFullLink = 0.999f;
constexpr float kRatioGrowth = 0.32f;           // the ratio grows by up to 32 % ...
constexpr float kRatioGrowthPerDb = 0.05f;      // ... as the lane's reduction reaches 20 dB
constexpr float kIdleBelowDb = 0.5f;
constexpr float kReleaseAverageSpanDb = 10.0f;  // average reduction that selects the slow release
constexpr float kPunchLimit = 0.7f;             // punch never removes more than 70 % of the reduction
// Bound of the reduction a lane can hold: far below audibility (1e-10), far above anything a
// finite programme asks for in steady state, and it keeps a broken level out of the state.
constexpr float kMaxGainReductionDb = 200.0f;

TARVO_FORCE_INLINE float gainOf (float reductionDb) noexcept
{
    return reductionDb > 0.0f ? fastGainFromReductionDb (reductionDb) : 1.0f;
}

TARVO_FORCE_INLINE float detectorLevelDb (float sample, float floor) noexcept
{
    return fastLevelDb (std::max (std::fabs (sample), floor) + kLevelOffset);
}

} // namespace

//==================================================================================================
// Steps

// What linkedLaneGains needs of the settings, as vectors: formed once per chunk on a run (a
// sample would otherwise rebuild them, the compiler cannot tell they stay put).
struct UnitModel::LaneGainConstants
{
    Vec4 threshold, ratio, attack, averageCoef;
    bool knee;
    bool kneeBelowCap;        // the knee's reductions stay below kMaxGainReductionDb, the slope >= 0
    Vec4 halfKnee, kneeScale; // kneeDb / 2, 1 / (2 kneeDb); 0 and 0 without a knee
    Vec4 own, share;          // link weights: own (1 - link/2) + other x link/2
};

TARVO_FORCE_INLINE UnitModel::LaneGainConstants UnitModel::laneGainConstants (float link) const noexcept
{
    const bool knee = ratioRow.kneeDb > 0.0f;
    // In the knee the reduction is at most knee x slope / 2, the slope at most 1.32 ratio.
    return { Vec4::broadcast (currentThresholdDb), Vec4::broadcast (ratioRow.ratio), Vec4::broadcast (attackCoef),
             Vec4::broadcast (grAverageCoef), knee, ratioRow.ratio >= 1.0f && ratioRow.kneeDb * ratioRow.ratio < 300.0f,
             Vec4::broadcast (knee ? ratioRow.kneeDb / 2.0f : 0.0f), Vec4::broadcast (knee ? 1.0f / (2.0f * ratioRow.kneeDb) : 0.0f),
             Vec4::broadcast (1.0f - 0.5f * link), Vec4::broadcast (0.5f * link) };
}

TARVO_FORCE_INLINE void UnitModel::punchFollowers (int lane, float magnitude) noexcept
{
    const int i = lane;

    if (magnitude >= peak[i])
    {
        peak[i] = magnitude;
        peakHoldCount[i] = punchSmoothed ? peakHoldLength : 0;
    }
    else if (peakHoldCount[i] > 0)
    {
        --peakHoldCount[i];
    }
    else
    {
        peak[i] = magnitude + (peak[i] - magnitude) * peakReleaseCoef;
    }

    peakAverage[i] = peak[i] + (peakAverage[i] - peak[i]) * peakAverageCoef;
}

TARVO_FORCE_INLINE float UnitModel::releaseCoefFor (int lane) const noexcept
{
    // Programme-dependent release: the 0.8 s average of the reduction moves the release from
    // the fast to the slow time as it approaches 10 dB.
    const float weight = std::clamp (grAverageDb[lane] / kReleaseAverageSpanDb, 0.0f, 1.0f);
    return releaseFastCoef + weight * (releaseSlowCoef - releaseFastCoef);
}

TARVO_FORCE_INLINE void UnitModel::controlTick() noexcept
{
    if (--controlCounter > 0)
        return;

    controlCounter = kControlInterval;

    if (rampActive)
        stepRamps();

    releaseCoef[0] = releaseCoefFor (0);
    releaseCoef[1] = releaseCoefFor (1);
}

TARVO_FORCE_INLINE void UnitModel::ballisticsStep (int lane, float targetDb) noexcept
{
    const int i = lane;
    float T = targetDb < kMaxGainReductionDb ? targetDb : kMaxGainReductionDb;
    T = T > 0.0f ? T : 0.0f;   // a NaN target asks for no reduction
    const int v = settings.voicing;

    if (v < 2)
    {
        laneGrDb[i] = T + (laneGrDb[i] - T) * (T > laneGrDb[i] ? attackCoef : releaseCoef[i]);
    }
    else if (v < 4)
    {
        // Two halves; the second attacks with the 150 ms stage-B time.
        const float h = T * 0.5f;
        stageA[i] = h + (stageA[i] - h) * (h > stageA[i] ? stageAAttackCoef : releaseCoef[i]);
        stageB[i] = h + (stageB[i] - h) * (h > stageB[i] ? stageBAttackCoef : releaseCoef[i]);
        laneGrDb[i] = stageA[i] + stageB[i];
    }
    else
    {
        if (holdLength > 0)
        {
            if (T >= laneGrDb[i] - 0.5f)
                holdCount[i] = holdLength;
            else if (holdCount[i] > 0)
            {
                --holdCount[i];
                T = laneGrDb[i];   // the reduction holds
            }
        }

        laneGrDb[i] = T + (laneGrDb[i] - T) * (T > laneGrDb[i] ? attackCoef : releaseCoef[i]);
        stageA[i] = laneGrDb[i];
        stageB[i] = 0.0f;
    }
}

TARVO_FORCE_INLINE void UnitModel::gainComputerStep (int lane, float levelDb, bool keyed) noexcept
{
    const int i = lane;
    const float r = ratioRow.ratio * (1.0f + kRatioGrowth * std::min (laneGrDb[i] * kRatioGrowthPerDb, 1.0f));
    const float target = keyed ? feedForwardGainReductionDb (levelDb, currentThresholdDb, r, ratioRow.kneeDb)
                               : feedbackGainReductionDb (levelDb, currentThresholdDb, r, ratioRow.kneeDb);

    // Attack delay: after a quiet spell a sudden rise waits attackDelayLength samples.
    idleCount[i] = laneGrDb[i] < kIdleBelowDb ? std::min (idleCount[i] + 1, kMaxIdleCount) : 0;

    if (attackDelayLength > 0 && target > laneGrDb[i] + kIdleBelowDb && idleCount[i] > idleThreshold)
    {
        attackDelayCount[i] = attackDelayLength;
        idleCount[i] = 0;
    }

    if (attackDelayCount[i] > 0)
        --attackDelayCount[i];
    else
        ballisticsStep (i, target);

    grAverageDb[i] = laneGrDb[i] + (grAverageDb[i] - laneGrDb[i]) * grAverageCoef;
}

TARVO_FORCE_INLINE float UnitModel::relievedByPunch (int lane, float grDb) noexcept
{
    if (! punchOn)
        return grDb;

    const int i = lane;
    // Transients pass: the reduction shrinks by the input's crest factor.
    const float crest = std::max (0.0f, kDbPerLog2 * fastLog2 ((peak[i] + kLevelOffset) / (peakAverage[i] + kLevelOffset)))
                        * settings.punch;
    const float relief = std::min (crest, kPunchLimit * grDb);

    if (! punchSmoothed)
        return grDb - relief;

    punchRelief[i] = relief + (punchRelief[i] - relief) * (relief > punchRelief[i] ? punchAttackCoef : punchReleaseCoef);
    return grDb - std::min (punchRelief[i], grDb);
}

TARVO_FORCE_INLINE float UnitModel::overshootStep (int lane, float grDb) noexcept
{
    if (overshootAmount <= 0.0f)
        return 0.0f;

    const int i = lane;
    overshootAverage[i] = grDb + (overshootAverage[i] - grDb) * overshootCoef;
    const float rising = grDb - overshootAverage[i];

    if (rising > 0.0f)
    {
        // Extra reduction while the reduction rises; the detector hears it multiplied back.
        const float extra = overshootAmount * rising;
        overshootCorrection[i] = fastExp2 (extra * kLog2PerDb);
        return extra;
    }

    overshootCorrection[i] = 1.0f;
    return 0.0f;
}

//==================================================================================================
// One model on both lanes

void UnitModel::process (float& left, float& right, float outputGain, const float* keyPair, float lookaheadGrDb) noexcept
{
    processSample (left, right, outputGain, keyPair, lookaheadGrDb);
}

float UnitModel::processRun (float* left, float* right, int n, float outputGain, const float* lookaheadGrDb,
                             int factorShift, float meter) noexcept
{
    if (! runsLinkedLanes())
        return processSamples (left, right, n, outputGain, lookaheadGrDb, 0, factorShift, meter);

    for (int start = 0; start < n; start += kRunChunk)
        meter = processLinkedChunk (left + start, right + start, std::min (kRunChunk, n - start), outputGain,
                                    lookaheadGrDb, start, factorShift, meter);
    return meter;
}

// lookaheadGrDb is indexed from the run's start: sample i of this stretch is sample first + i of the run.
float UnitModel::processSamples (float* left, float* right, int n, float outputGain, const float* lookaheadGrDb,
                                 int first, int factorShift, float meter) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const float lookaheadDb = lookaheadGrDb != nullptr ? lookaheadGrDb[(first + i) >> factorShift] : 0.0f;
        processSample (left[i], right[i], outputGain, nullptr, lookaheadDb);
        meter = std::max ({ meter, lookaheadDb, gainReductionDb() });
    }
    return meter;
}

// processSample takes processGainLinkedLanes on every sample of the run, without key, the key
// filters pass the detector's sample unchanged, and no ramp moves the colour stage's coefficients.
TARVO_FORCE_INLINE bool UnitModel::runsLinkedLanes() const noexcept
{
    const auto plainDetector = [] (const KeyFilter& f) { return f.mode == KeyFilter::off && ! f.tiltOn; };
    return settings.voicing >= 4 && compressing && ! colourOnlyMode && ! settings.dualMono && settings.link > 0.0f
           && lanesRunTogether() && ! rampActive && plainDetector (keyFilter[0]) && plainDetector (keyFilter[1]);
}

// processSamples over a chunk, arranged around the feedback chain (detector, gain, FET stage),
// which is bound by its latency: the output stage, which the chain never hears, runs behind it in
// the same loop, so its work fills the time the chain leaves. A non-finite value anywhere replays
// the chunk sample by sample from its start, where processSample recovers at the very sample it
// appears.
float UnitModel::processLinkedChunk (float* left, float* right, int n, float outputGain, const float* lookaheadGrDb,
                                     int first, int factorShift, float meter) noexcept
{
    const UnitModel start = *this;
    float input[2][kRunChunk];
    std::copy (left, left + n, input[0]);
    std::copy (right, right + n, input[1]);

    for (auto& k : keyFilter)
        k.floor = 0.0f;   // what the unfiltered key filter leaves

    const Vec4 zero = Vec4::broadcast (0.0f);
    Vec4 fetOutput = Vec4::pair (channel[0].lastFetOutput, channel[1].lastFetOutput);
    Vec4 checked = zero;   // stays finite while every checked value is
    Vec4 reduction = zero;
    float lookaheadMeter = meter;
    Float4 stageOut[kRunChunk];
    const LaneGainConstants constants = laneGainConstants (settings.link);

    // The output stage trails the chain in three parts, one, two and three times kOutputLag
    // samples behind: when a part is issued its input is ready, so little of its work waits in
    // the scheduler (a part issued right behind the chain would wait for it, and fill the
    // scheduler). stageOut carries each sample from part to part.
    for (int i = 0; i < n + 3 * kOutputLag; ++i)
    {
        if (i >= 3 * kOutputLag)
        {
            const int j = i - 3 * kOutputLag;
            const Vec4 out = colour_detail::outputTail (colour, packed, stageFlags, Vec4::load (stageOut[j]));
            left[j] = out.lane (0);
            right[j] = out.lane (1);
            checked = checked + out * zero;
        }

        if (i >= 2 * kOutputLag && i < n + 2 * kOutputLag)
        {
            const int j = i - 2 * kOutputLag;
            colour_detail::outputLevel (packed, stageFlags, Vec4::load (stageOut[j]), Vec4::broadcast (outputGain))
                .store (stageOut[j]);
        }

        if (i >= kOutputLag && i < n + kOutputLag)
        {
            const int j = i - kOutputLag;
            colour_detail::outputClipping (colour, packed, stageFlags, ClipTest::joint, Vec4::load (stageOut[j]),
                                           Vec4::broadcast (1.0f))
                .store (stageOut[j]);
        }

        if (i >= n)
            continue;

        const float lookaheadDb = lookaheadGrDb != nullptr ? lookaheadGrDb[(first + i) >> factorShift] : 0.0f;
        lookaheadMeter = std::max (lookaheadMeter, lookaheadDb);
        controlTick();

        const Vec4 d = fetOutput * (Vec4::loadPair (linkCorrection) * Vec4::loadPair (overshootCorrection));
        d.storePair (listen);
        const Vec4 gain = linkedLaneGains (vabs (d), false, constants, lookaheadDb, false);
        const auto fet = colour_detail::fetStage (colour, packed, stageFlags, ClipTest::joint,
                                                   Vec4::pair (left[i], right[i]), gain);
        fet.stageOut.store (stageOut[i]);
        fetOutput = fet.fetOutput;

        const Vec4 lane = Vec4::loadPair (laneGrDb);
        reduction = vmax (reduction, lane);
        checked = checked + (lane + d + fetOutput) * zero;   // NaN once any of them is not finite
    }

    channel[0].lastFetOutput = fetOutput.lane (0);
    channel[1].lastFetOutput = fetOutput.lane (1);

    if (! lowLanesFinite (checked))
    {
        *this = start;
        std::copy (input[0], input[0] + n, left);
        std::copy (input[1], input[1] + n, right);
        return processSamples (left, right, n, outputGain, lookaheadGrDb, first, factorShift, meter);
    }

    return std::max ({ lookaheadMeter, reduction.lane (0), reduction.lane (1) });
}

TARVO_FORCE_INLINE void UnitModel::processSample (float& left, float& right, float outputGain, const float* keyPair,
                                                  float lookaheadGrDb) noexcept
{
    if (punchOn)
    {
        punchFollowers (0, std::fabs (left));
        punchFollowers (1, std::fabs (right));
    }

    controlTick();

    // Detector: the key pair, or the model's own FET-stage output of the previous sample.
    const bool keyed = keyPair != nullptr;
    float d[2];

    for (int i = 0; i < 2; ++i)
    {
        const float in = keyed ? keyPair[i]
                               : channel[i].lastFetOutput
                                     * (colourOnlyMode ? laneGain[i] : linkCorrection[i] * overshootCorrection[i]);
        d[i] = keyFilter[i].process (in);
        listen[i] = d[i];
    }

    const float link = settings.dualMono ? 0.0f : settings.link;

    if (settings.voicing >= 4 && compressing && ! colourOnlyMode && link > 0.0f)
    {
        if (lanesRunTogether())
            processGainLinkedLanes (d[0], d[1], keyed, link, left, right, outputGain, lookaheadGrDb);
        else
            processGainLinked (d[0], d[1], keyed, link, left, right, outputGain, lookaheadGrDb);
    }
    else
        processLevelLinked (d[0], d[1], keyed, link, left, right, outputGain, lookaheadGrDb);

    if (! (lowLanesFinite (Vec4::pair (left, right)) && lowLanesFinite (Vec4::loadPair (laneGrDb))
           && lowLanesFinite (Vec4::loadPair (listen))
           && lowLanesFinite (Vec4::pair (channel[0].lastFetOutput, channel[1].lastFetOutput))))
    {
        left = std::isfinite (left) ? left : 0.0f;
        right = std::isfinite (right) ? right : 0.0f;
        recoverFromNonFinite();
    }
}

// Voicings 4 and 5: the lanes' gain reductions are linked, towards their mean.
TARVO_FORCE_INLINE void UnitModel::processGainLinked (float d0, float d1, bool keyed, float link, float& left, float& right,
                                   float outputGain, float lookaheadGrDb) noexcept
{
    gainComputerStep (0, detectorLevelDb (d0, keyFilter[0].floor), keyed);
    gainComputerStep (1, detectorLevelDb (d1, keyFilter[1].floor), keyed);

    const float own[2] = { relievedByPunch (0, laneGrDb[0]), relievedByPunch (1, laneGrDb[1]) };
    const float mean = (own[0] + own[1]) * 0.5f;
    float gain[2];

    for (int i = 0; i < 2; ++i)
    {
        const float G = std::max (lookaheadGrDb, own[i] + (mean - own[i]) * link);
        const float extra = overshootStep (i, G);
        gain[i] = gainOf (G + extra);

        // The feedback detector hears the output as the lane's own reduction would have made it.
        const float unlinked = std::max (lookaheadGrDb, own[i]);
        linkCorrection[i] = G == unlinked ? 1.0f : fastExp2 ((G - unlinked) * kLog2PerDb);
    }

    colourStage (*this, left, right, gain[0], gain[1], outputGain, 1.0f);
}

TARVO_FORCE_INLINE bool UnitModel::lanesRunTogether() const noexcept
{
    return ! punchOn && overshootAmount <= 0.0f && holdLength <= 0 && attackDelayLength <= 0
           && attackDelayCount[0] <= 0 && attackDelayCount[1] <= 0;
}

// processGainLinked for both lanes at once, without its per-lane branches, and arranged for a short
// path from the detector's sample to the gain (the feedback detector hears the gain of this sample
// in the next one): the level and the gain use the short-chain polynomials, the knee multiplies by
// its reciprocal width and the link weighs both lanes at once. The results differ from
// processGainLinked by float rounding only.
TARVO_FORCE_INLINE void UnitModel::processGainLinkedLanes (float d0, float d1, bool keyed, float link, float& left,
                                                           float& right, float outputGain, float lookaheadGrDb) noexcept
{
    const Vec4 magnitude = stdMax (vabs (Vec4::pair (d0, d1)), Vec4::pair (keyFilter[0].floor, keyFilter[1].floor));
    colourStage (*this, left, right, linkedLaneGains (magnitude, keyed, laneGainConstants (link), lookaheadGrDb, true),
                 outputGain, 1.0f);
}

// The gain computer, ballistics and link of processGainLinkedLanes on the detector's magnitudes;
// the lane gains in lanes 0 and 1. Unguarded, it leaves out the guards that only a NaN or an
// infinite value would pass (the caller checks for those and replays such samples).
TARVO_FORCE_INLINE Vec4 UnitModel::linkedLaneGains (Vec4 magnitude, bool keyed, const LaneGainConstants& c,
                                                    float lookaheadGrDb, bool guarded) noexcept
{
    const Vec4 zero = Vec4::broadcast (0.0f), one = Vec4::broadcast (1.0f);
    const Vec4 x = fastLevelDbAbove (magnitude + Vec4::broadcast (kLevelOffset), c.threshold);

    // Gain computer (the ratio, never below the table's > 1 here, grows with each lane's own
    // reduction) and ballistics (no hold, no attack delay).
    Vec4 lane = Vec4::loadPair (laneGrDb);
    for (int i = 0; i < 2; ++i)
        idleCount[i] = laneGrDb[i] < kIdleBelowDb ? std::min (idleCount[i] + 1, kMaxIdleCount) : 0;

    const Vec4 ratio = c.ratio * (one + Vec4::broadcast (kRatioGrowth) * stdMin (lane * Vec4::broadcast (kRatioGrowthPerDb), one));
    const Vec4 slope = keyed ? one - one / ratio : ratio - one;
    const Vec4 cap = Vec4::broadcast (kMaxGainReductionDb);
    Vec4 T;   // never negative nor NaN
    if (! guarded && c.kneeBelowCap)
    {
        // For finite levels: the three regions of the curve are disjoint, so each masks its own
        // value (none below the knee) and one OR joins them, a select's work off the chain.
        const Vec4 t = x + c.halfKnee;
        const Vec4 inKnee = (t * t) * (slope * c.kneeScale);
        T = (lessThan (c.halfKnee, x) & vmin (slope * x, cap)) | (lessEqual (vabs (x), c.halfKnee) & inKnee);
    }
    else
    {
        T = vmin (vmax (slope * x, zero), cap);   // 0 at and below the threshold (and for NaN)
        if (c.knee)
        {
            const Vec4 t = x + c.halfKnee;
            Vec4 inKnee = (t * t) * (slope * c.kneeScale);
            if (! c.kneeBelowCap)
                inKnee = vmin (inKnee, cap);
            T = select (lessEqual (vabs (x), c.halfKnee), inKnee, T);
        }
    }
    const Vec4 towardsT = lane - T;
    lane = T + select (lessThan (lane, T), towardsT * c.attack, towardsT * Vec4::loadPair (releaseCoef));
    lane.storePair (laneGrDb);
    lane.storePair (stageA);
    zero.storePair (stageB);
    const Vec4 average = Vec4::loadPair (grAverageDb);
    (lane + (average - lane) * c.averageCoef).storePair (grAverageDb);

    // Link. The exp2 arguments: -G in lanes 0 and 1 for the gains, G - unlinked in 2 and 3 for
    // the link corrections.
    const Vec4 toLog2 = Vec4::broadcast (kLog2PerDb), toMinusLog2 = Vec4::broadcast (-kLog2PerDb);
    const Vec4 other = lane.swappedPair();
    Vec4 G = lane * c.own + other * c.share;
    Vec4 unlinked = lane;
    Vec4 arguments;

    if (lookaheadGrDb <= 0.0f)
    {
        // No lookahead floor (so G >= 0): the arguments straight from the lanes, the dB scale in
        // the weights, a few operations less between the lanes and the gains.
        arguments = joinPairs (lane * (c.own * toMinusLog2) + other * (c.share * toMinusLog2),
                               (other - lane) * (c.share * toLog2));
    }
    else
    {
        const Vec4 lookahead = Vec4::broadcast (lookaheadGrDb);
        G = stdMax (lookahead, G);
        unlinked = stdMax (lookahead, lane);
        arguments = joinPairs (G * toMinusLog2, (G - unlinked) * toLog2);
    }

    // One exp2 for all four values. A reduction of 0 dB gives exactly 1.
    const Vec4 powers = guarded ? fastExp2Short (arguments) : fastExp2InRange (arguments);
    select (equal (G, unlinked), one, powers.upperPair()).storePair (linkCorrection);
    return guarded ? select (lessThan (zero, G), powers, one) : powers;
}

// Voicings 1 to 3, partial link or colour-only: the levels are linked, towards the louder lane.
TARVO_FORCE_INLINE void UnitModel::processLevelLinked (float d0, float d1, bool keyed, float link, float& left, float& right,
                                    float outputGain, float lookaheadGrDb) noexcept
{
    linkCorrection[0] = linkCorrection[1] = 1.0f;

    const float a0 = std::max (std::fabs (d0), keyFilter[0].floor);
    const float a1 = std::max (std::fabs (d1), keyFilter[1].floor);
    const bool fullLink = link >= kFullLink;
    const float L0 = fastLevelDb ((fullLink ? std::max (a0, a1) : a0) + kLevelOffset);
    const float L1 = fullLink ? L0 : fastLevelDb (a1 + kLevelOffset);

    if (! compressing && ! colourOnlyMode)
    {
        for (int i = 0; i < 2; ++i)
            laneGrDb[i] = stageA[i] = stageB[i] = grAverageDb[i] = 0.0f;
    }
    else if (fullLink)
    {
        gainComputerStep (0, L0, keyed);
        laneGrDb[1] = laneGrDb[0];
        stageA[1] = stageA[0];
        stageB[1] = stageB[0];
        grAverageDb[1] = grAverageDb[0];

        float G = std::max (lookaheadGrDb, relievedByPunch (0, laneGrDb[0]));

        if (! colourOnlyMode)
        {
            G += overshootStep (0, G);
            overshootAverage[1] = overshootAverage[0];
            overshootCorrection[1] = overshootCorrection[0];
        }

        const float gain = gainOf (G);

        if (colourOnlyMode)
            colourOnlyStage (*this, left, right, gain, gain, outputGain);
        else
            colourStage (*this, left, right, gain, gain, outputGain, 1.0f);
        return;
    }
    else
    {
        const float M = std::max (L0, L1);
        gainComputerStep (0, L0 + (M - L0) * link, keyed);
        gainComputerStep (1, L1 + (M - L1) * link, keyed);
    }

    float G1 = std::max (lookaheadGrDb, relievedByPunch (1, laneGrDb[1]));
    float G0 = std::max (lookaheadGrDb, relievedByPunch (0, laneGrDb[0]));

    if (colourOnlyMode)
    {
        colourOnlyStage (*this, left, right, gainOf (G0), gainOf (G1), outputGain);
        return;
    }

    if (overshootAmount > 0.0f)
    {
        G0 += overshootStep (0, G0);
        G1 += overshootStep (1, G1);
    }

    colourStage (*this, left, right, gainOf (G0), gainOf (G1), outputGain, 1.0f);
}

//==================================================================================================
// One model on one lane (split stereo)

TARVO_FORCE_INLINE float UnitModel::processLane (int lane, float sample, const float* key, float lookaheadGrDb, float& colourFactor) noexcept
{
    const int i = lane;
    const int o = 1 - lane;   // kept as a copy so the model's state stays consistent

    if (punchOn)
    {
        punchFollowers (i, std::fabs (sample));
        peak[o] = peak[i];
        peakAverage[o] = peakAverage[i];
        peakHoldCount[o] = peakHoldCount[i];
    }

    if (--controlCounter <= 0)
    {
        controlCounter = kControlInterval;
        if (rampActive)
            stepRamps();
        releaseCoef[0] = releaseCoef[1] = releaseCoefFor (i);
    }

    const float in = key != nullptr ? *key
                                    : channel[i].lastFetOutput * (colourOnlyMode ? laneGain[i] : overshootCorrection[i]);
    const float d = keyFilter[i].process (in);
    listen[0] = listen[1] = d;

    if (compressing || colourOnlyMode)
    {
        gainComputerStep (i, detectorLevelDb (d, keyFilter[i].floor), key != nullptr);
        laneGrDb[o] = laneGrDb[i];
        stageA[o] = stageA[i];
        stageB[o] = stageB[i];
        grAverageDb[o] = grAverageDb[i];
        idleCount[o] = idleCount[i];
        attackDelayCount[o] = attackDelayCount[i];
    }
    else
    {
        for (int k = 0; k < 2; ++k)
            laneGrDb[k] = stageA[k] = stageB[k] = grAverageDb[k] = 0.0f;
    }

    float G = std::max (lookaheadGrDb, relievedByPunch (i, laneGrDb[i]));

    if (! colourOnlyMode)
    {
        G += overshootStep (i, G);
        overshootAverage[o] = overshootAverage[i];
        overshootCorrection[o] = overshootCorrection[i];
    }

    const float gain = gainOf (G);
    colourFactor = 1.0f;

    if (! colourOnlyMode)
        return gain;

    // Colour-only: unity audio gain, the level follows what the reduction would have done.
    laneGain[0] = laneGain[1] = gain;
    const float p = 2.0f * sample * sample;
    const float pg = p * (gain * gain);
    inputPower = p + (inputPower - p) * powerCoef;
    outputPower = pg + (outputPower - pg) * powerCoef;

    if (controlCounter == kControlInterval && inputPower > 1.0e-10f)
        averageGain = fastSqrt (outputPower / inputPower);

    averageGainSmoothed = averageGain + (averageGainSmoothed - averageGain) * averageCoef;
    colourFactor = averageGainSmoothed;
    return 1.0f;
}

// processLane without punch, overshoot, hold, attack delay or colour-only, on a late voicing.
TARVO_FORCE_INLINE bool UnitModel::laneRunsPlain (int lane) const noexcept
{
    return settings.voicing >= 4 && compressing && ! colourOnlyMode && lanesRunTogether() && attackDelayCount[lane] <= 0;
}

// processLane's control tick and detector for one lane.
TARVO_FORCE_INLINE float UnitModel::laneDetector (int lane, const float* key) noexcept
{
    if (--controlCounter <= 0)
    {
        controlCounter = kControlInterval;
        if (rampActive)
            stepRamps();
        releaseCoef[0] = releaseCoef[1] = releaseCoefFor (lane);
    }

    const float in = key != nullptr ? *key : channel[lane].lastFetOutput * overshootCorrection[lane];
    const float d = keyFilter[lane].process (in);
    listen[0] = listen[1] = d;
    return d;
}

// Two processLane calls (a on lane 0, b on lane 1) side by side in one vector, every operation as
// processLane does it (so a pair matches a dual-mono model bit for bit); each model keeps its
// lane's state in both of its lanes, as processLane does.
TARVO_FORCE_INLINE Vec4 UnitModel::pairLaneGains (UnitModel& a, UnitModel& b, const float* keyA, const float* keyB,
                                                  float lookaheadGrDb) noexcept
{
    const float dA = a.laneDetector (0, keyA);
    const float dB = b.laneDetector (1, keyB);
    const Vec4 zero = Vec4::broadcast (0.0f), one = Vec4::broadcast (1.0f);
    const Vec4 floors = Vec4::pair (a.keyFilter[0].floor, b.keyFilter[1].floor);
    const Vec4 level = Vec4::broadcast (kDbPerLog2) * fastLog2 (stdMax (vabs (Vec4::pair (dA, dB)), floors) + Vec4::broadcast (kLevelOffset));

    Vec4 lane = Vec4::pair (a.laneGrDb[0], b.laneGrDb[1]);
    a.idleCount[0] = a.idleCount[1] = a.laneGrDb[0] < kIdleBelowDb ? std::min (a.idleCount[0] + 1, kMaxIdleCount) : 0;
    b.idleCount[0] = b.idleCount[1] = b.laneGrDb[1] < kIdleBelowDb ? std::min (b.idleCount[1] + 1, kMaxIdleCount) : 0;

    const Vec4 ratio = Vec4::pair (a.ratioRow.ratio, b.ratioRow.ratio)
                       * (one + Vec4::broadcast (kRatioGrowth) * stdMin (lane * Vec4::broadcast (kRatioGrowthPerDb), one));
    const Mask4 keyed = lessThan (zero, Vec4::pair (keyA != nullptr ? 1.0f : 0.0f, keyB != nullptr ? 1.0f : 0.0f));
    const Vec4 slope = select (keyed, one - one / ratio, ratio - one);
    const Vec4 x = level - Vec4::pair (a.currentThresholdDb, b.currentThresholdDb);
    Vec4 target = vmax (slope * x, zero);
    const float kneeA = a.ratioRow.kneeDb, kneeB = b.ratioRow.kneeDb;
    if (kneeA > 0.0f || kneeB > 0.0f)
    {
        const Vec4 halfKnee = Vec4::pair (kneeA / 2.0f, kneeB / 2.0f);
        const Vec4 width = Vec4::pair (kneeA > 0.0f ? 2.0f * kneeA : 1.0f, kneeB > 0.0f ? 2.0f * kneeB : 1.0f);
        const Mask4 inKnee = lessThan (zero, halfKnee) & lessEqual (vabs (x), halfKnee);
        const Vec4 t = x + halfKnee;
        target = select (inKnee, slope * t * t / width, target);
    }
    const Vec4 T = vmin (target, Vec4::broadcast (kMaxGainReductionDb));   // the target is never negative nor NaN
    const Vec4 towardsT = lane - T;
    lane = T + select (lessThan (lane, T), towardsT * Vec4::pair (a.attackCoef, b.attackCoef),
                       towardsT * Vec4::pair (a.releaseCoef[0], b.releaseCoef[1]));
    const Vec4 average = Vec4::pair (a.grAverageDb[0], b.grAverageDb[1]);
    const Vec4 newAverage = lane + (average - lane) * Vec4::pair (a.grAverageCoef, b.grAverageCoef);

    const Vec4 lookahead = Vec4::broadcast (lookaheadGrDb);
    const Vec4 G = stdMax (lookahead, lane);
    const Vec4 gain = select (lessThan (zero, G), fastExp2 ((zero - G) * Vec4::broadcast (kLog2PerDb)), one);

    const auto keepLane = [] (UnitModel& m, int i, float grDb, float averageDb)
    {
        m.laneGrDb[0] = m.laneGrDb[1] = grDb;
        m.stageA[0] = m.stageA[1] = grDb;
        m.stageB[0] = m.stageB[1] = 0.0f;
        m.grAverageDb[0] = m.grAverageDb[1] = averageDb;
        m.attackDelayCount[1 - i] = m.attackDelayCount[i];
        m.overshootAverage[1 - i] = m.overshootAverage[i];
        m.overshootCorrection[1 - i] = m.overshootCorrection[i];
    };
    keepLane (a, 0, lane.lane (0), newAverage.lane (0));
    keepLane (b, 1, lane.lane (1), newAverage.lane (1));
    return gain;
}

void UnitModel::refreshPairSet (const UnitModel& other) noexcept
{
    if (partner == &other && pairVersionOwn == coefficientVersion && pairVersionPartner == other.coefficientVersion)
        return;

    constexpr int count = (int) (sizeof (PackedCoefficients) / sizeof (Float4));
    static_assert (sizeof (PackedCoefficients) == count * sizeof (Float4));
    const auto* own = reinterpret_cast<const Float4*> (&packed);
    const auto* theirs = reinterpret_cast<const Float4*> (&other.packed);
    auto* pair = reinterpret_cast<Float4*> (&pairPacked);

    for (int n = 0; n < count; ++n)
    {
        pair[n] = own[n];
        pair[n].v[1] = theirs[n].v[1];
    }

    pairStageFlags = stageFlags;
    partner = const_cast<UnitModel*> (&other);
    pairVersionOwn = coefficientVersion;
    pairVersionPartner = other.coefficientVersion;
}

// The gain path of processPair for both lanes (gains in lanes 0 and 1, the colour-only level
// factors likewise), with the pair's colour-stage set brought up to date.
TARVO_FORCE_INLINE void UnitModel::pairGains (UnitModel& a, UnitModel& b, float left, float right, const float* keyA,
                                              const float* keyB, float lookaheadGrDb, Vec4& gains, Vec4& factors) noexcept
{
    if (a.laneRunsPlain (0) && b.laneRunsPlain (1))
    {
        gains = pairLaneGains (a, b, keyA, keyB, lookaheadGrDb);
        factors = Vec4::broadcast (1.0f);
    }
    else
    {
        float factorA = 1.0f;
        float factorB = 1.0f;
        const float gainA = a.processLane (0, left, keyA, lookaheadGrDb, factorA);
        const float gainB = b.processLane (1, right, keyB, lookaheadGrDb, factorB);
        gains = Vec4::pair (gainA, gainB);
        factors = Vec4::pair (factorA, factorB);
    }

    a.refreshPairSet (b);
}

TARVO_FORCE_INLINE bool UnitModel::pairStateFinite (const UnitModel& a, const UnitModel& b) noexcept
{
    return lowLanesFinite (Vec4::pair (a.laneGrDb[0], b.laneGrDb[1])) && lowLanesFinite (Vec4::pair (a.listen[0], b.listen[1]))
           && lowLanesFinite (Vec4::pair (a.channel[0].lastFetOutput, a.channel[1].lastFetOutput));
}

void UnitModel::processPair (UnitModel& a, UnitModel& b, float& left, float& right, float outputGainA,
                             float outputGainB, const float* keyA, const float* keyB, float lookaheadGrDb) noexcept
{
    if (a.stageFlags != b.stageFlags)
    {
        // Different colour stages: each model runs its own channel on both of its lanes.
        const float keyPairA[2] = { keyA != nullptr ? *keyA : 0.0f, keyA != nullptr ? *keyA : 0.0f };
        const float keyPairB[2] = { keyB != nullptr ? *keyB : 0.0f, keyB != nullptr ? *keyB : 0.0f };
        float leftCopy = left;
        float rightCopy = right;
        a.process (left, leftCopy, outputGainA, keyA != nullptr ? keyPairA : nullptr, lookaheadGrDb);
        b.process (rightCopy, right, outputGainB, keyB != nullptr ? keyPairB : nullptr, lookaheadGrDb);
        return;
    }

    Vec4 gains, factors;
    pairGains (a, b, left, right, keyA, keyB, lookaheadGrDb, gains, factors);
    colourStagePair (a, left, right, gains, outputGainA, outputGainB, factors);
    b.channel[0].lastFetOutput = b.channel[1].lastFetOutput = a.channel[1].lastFetOutput;

    if (! (lowLanesFinite (Vec4::pair (left, right)) && pairStateFinite (a, b)))
    {
        left = std::isfinite (left) ? left : 0.0f;
        right = std::isfinite (right) ? right : 0.0f;
        a.recoverFromNonFinite();
        b.recoverFromNonFinite();
    }
}

namespace
{
constexpr int kColourStateVectors = (int) (sizeof (ColourStates) / sizeof (Float4));
constexpr int kCoefficientVectors = (int) (sizeof (PackedCoefficients) / sizeof (Float4));
static_assert (sizeof (ColourStates) == kColourStateVectors * sizeof (Float4));
static_assert (sizeof (PackedCoefficients) == kCoefficientVectors * sizeof (Float4));

// Lanes 0-1 of each vector of low, then lanes 0-1 of each vector of high, as one four-lane record.
template <typename Record>
void joinRecords (const Record& low, const Record& high, Record& joined) noexcept
{
    constexpr int count = (int) (sizeof (Record) / sizeof (Float4));
    const auto* l = reinterpret_cast<const Float4*> (&low);
    const auto* h = reinterpret_cast<const Float4*> (&high);
    auto* j = reinterpret_cast<Float4*> (&joined);
    for (int n = 0; n < count; ++n)
        joinPairs (Vec4::load (l[n]), Vec4::load (h[n])).store (j[n]);
}

// The reverse for the states: lanes 2-3 of low and high are left as they were.
void splitStates (const ColourStates& joined, ColourStates& low, ColourStates& high) noexcept
{
    const auto* j = reinterpret_cast<const Float4*> (&joined);
    auto* l = reinterpret_cast<Float4*> (&low);
    auto* h = reinterpret_cast<Float4*> (&high);
    for (int n = 0; n < kColourStateVectors; ++n)
    {
        const Vec4 v = Vec4::load (j[n]);
        v.storePair (l[n].v);
        v.upperPair().storePair (h[n].v);
    }
}

} // namespace

PairRun PairRun::slice (int start, int count) const noexcept
{
    PairRun part = *this;
    part.n = count;
    part.left = left + start;
    part.right = right + start;
    part.keys = keys != nullptr ? keys + 2 * start : nullptr;
    part.lookaheadStart = lookaheadStart + start;
    return part;
}

void PairRunScratch::keep (int slot, const UnitModel& a, const UnitModel& b, const PairRun& run) noexcept
{
    saved[2 * slot] = a;
    saved[2 * slot + 1] = b;
    meterAtStart[slot] = *run.meter;
    std::copy (run.left, run.left + run.n, input[2 * slot]);
    std::copy (run.right, run.right + run.n, input[2 * slot + 1]);
}

void PairRunScratch::restore (int slot, UnitModel& a, UnitModel& b, const PairRun& run) const noexcept
{
    a = saved[2 * slot];
    b = saved[2 * slot + 1];
    *run.meter = meterAtStart[slot];
    std::copy (input[2 * slot], input[2 * slot] + run.n, run.left);
    std::copy (input[2 * slot + 1], input[2 * slot + 1] + run.n, run.right);
}

TARVO_FORCE_INLINE void UnitModel::meterPair (const UnitModel& a, const UnitModel& b, const PairRun& run, int i) noexcept
{
    float& m = *run.meter;
    m = std::max ({ m, b.gainReductionDb() * run.meterScale, a.gainReductionDb() * run.meterScale });
    if (run.meterLookahead)
        m = std::max (m, run.lookaheadAt (i));
}

void UnitModel::pairSampleByRun (UnitModel& a, UnitModel& b, const PairRun& run, int i) noexcept
{
    processPair (a, b, run.left[i], run.right[i], run.outputA, run.outputB, run.keyA (i), run.keyB (i), run.lookaheadAt (i));
    meterPair (a, b, run, i);
}

// A glide moves the colour stage's coefficients from one control tick to the next, so the two
// passes below would colour early samples with late coefficients; different colour stages run
// model by model.
bool UnitModel::pairRunsInPasses (const UnitModel& a, const UnitModel& b) noexcept
{
    return a.stageFlags == b.stageFlags && ! a.rampActive && ! b.rampActive;
}

void UnitModel::processPairRun (UnitModel& a, UnitModel& b, const PairRun& run, PairRunScratch& scratch) noexcept
{
    for (int start = 0; start < run.n; start += PairRunScratch::size)
    {
        const PairRun part = run.slice (start, std::min (PairRunScratch::size, run.n - start));
        if (pairRunsInPasses (a, b))
            pairChunkInPasses (a, b, part, scratch);
        else
            for (int i = 0; i < part.n; ++i)
                pairSampleByRun (a, b, part, i);
    }
}

void UnitModel::processQuadRun (UnitModel& a, UnitModel& b, UnitModel& c, UnitModel& d, const PairRun& first,
                                const PairRun& second, PairRunScratch& scratch) noexcept
{
    for (int start = 0; start < first.n; start += PairRunScratch::size)
    {
        const int count = std::min (PairRunScratch::size, first.n - start);
        const PairRun one = first.slice (start, count), two = second.slice (start, count);
        if (pairRunsInPasses (a, b) && pairRunsInPasses (c, d) && a.stageFlags == c.stageFlags)
        {
            quadChunkInPasses (a, b, c, d, one, two, scratch);
        }
        else
        {
            processPairRun (a, b, one, scratch);
            processPairRun (c, d, two, scratch);
        }
    }
}

// Pass 1 runs the gain path and the colour stage up to the FET stage, the part the feedback
// detector waits for; pass 2 the output stage, whose samples no longer wait on each other.
void UnitModel::pairChunkInPasses (UnitModel& a, UnitModel& b, const PairRun& run, PairRunScratch& scratch) noexcept
{
    scratch.keep (0, a, b, run);
    bool finite = true;

    using namespace colour_detail;
    for (int i = 0; i < run.n; ++i)
    {
        Vec4 gains, factors;
        pairGains (a, b, run.left[i], run.right[i], run.keyA (i), run.keyB (i), run.lookaheadAt (i), gains, factors);
        const FetResult fet = fetStage (a.colour, a.pairPacked, a.pairStageFlags, ClipTest::perLane,
                                        Vec4::pair (run.left[i], run.right[i]), gains);
        a.channel[0].lastFetOutput = fet.fetOutput.lane (0);
        a.channel[1].lastFetOutput = b.channel[0].lastFetOutput = b.channel[1].lastFetOutput = fet.fetOutput.lane (1);
        fet.stageOut.store (scratch.stageOutput[i]);
        factors.store (scratch.factors[i]);
        meterPair (a, b, run, i);
        finite = finite && pairStateFinite (a, b);
    }

    for (int i = 0; i < run.n; ++i)
    {
        const Vec4 w = outputStage (a.colour, a.pairPacked, a.pairStageFlags, ClipTest::perLane,
                                    Vec4::load (scratch.stageOutput[i]), Vec4::pair (run.outputA, run.outputB),
                                    Vec4::load (scratch.factors[i]));
        run.left[i] = w.lane (0);
        run.right[i] = w.lane (1);
        finite = finite && lowLanesFinite (w);
    }

    if (! finite)
    {
        // A broken sample resets the strips where it happened: run the stretch again sample by
        // sample from where it began.
        scratch.restore (0, a, b, run);
        for (int i = 0; i < run.n; ++i)
            pairSampleByRun (a, b, run, i);
    }
}

// The same for two independent pairs in one four-lane colour stage: a and b in lanes 0-1, c and
// d in lanes 2-3. Lanes never mix, so each pair's result is what its own run would give.
void UnitModel::quadChunkInPasses (UnitModel& a, UnitModel& b, UnitModel& c, UnitModel& d, const PairRun& first,
                                   const PairRun& second, PairRunScratch& scratch) noexcept
{
    a.refreshPairSet (b);
    c.refreshPairSet (d);
    scratch.keep (0, a, b, first);
    scratch.keep (1, c, d, second);
    const int n = first.n;
    joinRecords (a.pairPacked, c.pairPacked, scratch.quadPacked);
    joinRecords (a.colour, c.colour, scratch.quadColour);
    const int32_t flags = a.pairStageFlags;
    const Vec4 levels = joinPairs (Vec4::pair (first.outputA, first.outputB), Vec4::pair (second.outputA, second.outputB));
    bool finite = true;

    using namespace colour_detail;
    for (int i = 0; i < n; ++i)
    {
        Vec4 gains1, factors1, gains2, factors2;
        pairGains (a, b, first.left[i], first.right[i], first.keyA (i), first.keyB (i), first.lookaheadAt (i), gains1, factors1);
        pairGains (c, d, second.left[i], second.right[i], second.keyA (i), second.keyB (i), second.lookaheadAt (i), gains2,
                   factors2);
        const Vec4 x = joinPairs (Vec4::pair (first.left[i], first.right[i]), Vec4::pair (second.left[i], second.right[i]));
        const FetResult fet = fetStage (scratch.quadColour, scratch.quadPacked, flags, ClipTest::perLaneOfFour, x,
                                        joinPairs (gains1, gains2));
        a.channel[0].lastFetOutput = fet.fetOutput.lane (0);
        a.channel[1].lastFetOutput = b.channel[0].lastFetOutput = b.channel[1].lastFetOutput = fet.fetOutput.lane (1);
        c.channel[0].lastFetOutput = fet.fetOutput.lane (2);
        c.channel[1].lastFetOutput = d.channel[0].lastFetOutput = d.channel[1].lastFetOutput = fet.fetOutput.lane (3);
        fet.stageOut.store (scratch.stageOutput[i]);
        joinPairs (factors1, factors2).store (scratch.factors[i]);
        meterPair (a, b, first, i);
        meterPair (c, d, second, i);
        finite = finite && pairStateFinite (a, b) && pairStateFinite (c, d);
    }

    for (int i = 0; i < n; ++i)
    {
        const Vec4 w = outputStage (scratch.quadColour, scratch.quadPacked, flags, ClipTest::perLaneOfFour,
                                    Vec4::load (scratch.stageOutput[i]), levels, Vec4::load (scratch.factors[i]));
        first.left[i] = w.lane (0);
        first.right[i] = w.lane (1);
        second.left[i] = w.lane (2);
        second.right[i] = w.lane (3);
        finite = finite && lowLanesFinite (w) && lowLanesFinite (w.upperPair());
    }

    splitStates (scratch.quadColour, a.colour, c.colour);

    if (! finite)
    {
        // Restored in the reverse order of keeping: the two runs may share one meter.
        scratch.restore (1, c, d, second);
        scratch.restore (0, a, b, first);
        for (int i = 0; i < n; ++i)
        {
            pairSampleByRun (a, b, first, i);
            pairSampleByRun (c, d, second, i);
        }
    }
}

void UnitModel::recoverFromNonFinite() noexcept
{
    // A broken sample must not stay in the strip: start again from silence.
    reset();
    listen[0] = listen[1] = 0.0f;
    channel[0].lastFetOutput = channel[1].lastFetOutput = 0.0f;
}
} // namespace tarvo
