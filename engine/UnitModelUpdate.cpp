// UnitModel: settings to coefficients (ratio curve, time constants, drives, headroom, voicing,
// unit variation) and the control-rate glide of the level and drive values.

#include "engine/UnitModel.h"

#include "engine/ColourStage.h"
#include "engine/EraTable.h"
#include "engine/FastMath.h"
#include "engine/UnitVariation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace tarvo
{
namespace
{
// Era row columns read by the unit model.
enum EraColumn
{
    fetEvenColumn = 1,
    inputCouplingHzColumn = 2,
    transformerDriveColumn = 3,
    splitHzColumn = 4,
    outputScaleColumn = 5,
    outputBiasColumn = 6,
    presenceHzColumn = 7,
    presenceGainDbColumn = 8,
    lowpassHzColumn = 9,
    outputCouplingHzColumn = 10,
    releaseScaleColumn = 12,
    slowReleaseColumn = 13,
    slowAttackMsColumn = 14
};

constexpr float kTwoPi = 6.28318548f;
constexpr float kDriveUnit = 0.3f;               // knob value of unit drive
constexpr float kRampTimeConstant = 0.00125f;    // x 16 samples per step = 20 ms glide
constexpr float kSoftLimitScale = 1.5f;

// Running rate (Hz) from which the fastest attack of every combination but all buttons overshoots
// an abrupt +12 dB onset by less than 3 dB without an attack floor. Measured at 20 us, every era,
// combination and voicing, the worst case is 10.1 dB at 44.1 kHz, 8.6 at 48, 3.04 at 88.2, 2.93
// at 90 and 2.40 at 96 kHz (voicings 1 and 3; the late voicings stay under 0.9 dB everywhere).
constexpr double kOnsetSafeRate = 90000.0;

int clampMask (int mask) noexcept { return std::clamp (mask, 0, kAllButtons); }

float finiteOr (float value, float fallback) noexcept { return std::isfinite (value) ? value : fallback; }

// Non-finite values from a broken host or state fall back to the defaults.
UnitSettings withFiniteValues (const UnitSettings& s) noexcept
{
    const UnitSettings d {};
    UnitSettings out = s;
    out.attackUs = finiteOr (s.attackUs, d.attackUs);
    out.releaseMs = finiteOr (s.releaseMs, d.releaseMs);
    out.fetDrive = finiteOr (s.fetDrive, d.fetDrive);
    out.xfmrDrive = finiteOr (s.xfmrDrive, d.xfmrDrive);
    out.headroomDbfs = finiteOr (s.headroomDbfs, d.headroomDbfs);
    out.scHpfHz = finiteOr (s.scHpfHz, d.scHpfHz);
    out.scTiltDb = finiteOr (s.scTiltDb, d.scTiltDb);
    out.link = finiteOr (s.link, d.link);
    out.punch = finiteOr (s.punch, d.punch);
    return out;
}

bool sameSettings (const UnitSettings& a, const UnitSettings& b) noexcept
{
    return a.attackUs == b.attackUs && a.releaseMs == b.releaseMs && a.ratioMask == b.ratioMask
        && a.era == b.era && a.fetDrive == b.fetDrive && a.xfmrDrive == b.xfmrDrive
        && a.headroomDbfs == b.headroomDbfs && a.headroomAuto == b.headroomAuto
        && a.colorOnly == b.colorOnly && a.scHpfHz == b.scHpfHz && a.scHpfSlope == b.scHpfSlope
        && a.scTiltDb == b.scTiltDb && a.dualMono == b.dualMono && a.link == b.link
        && a.tolerance == b.tolerance && a.serial == b.serial && a.punch == b.punch
        && a.voicing == b.voicing;
}

// Button slot of a single pressed button for the single-button values; -1 for none.
int singleButtonSlot (int era, int mask) noexcept
{
    if (era == 3)
        return mask == 2 ? 0 : mask == 4 ? 1 : mask == 8 ? 3 : -1;

    return mask == 1 ? 0 : mask == 2 ? 1 : mask == 4 ? 2 : mask == 8 ? 3 : -1;
}

int nearestInt (double x) noexcept { return static_cast<int> (std::lrint (x)); }

// Attack knob position: 0 at 800 us, 1 at 20 us.
double attackPosition (float attackUs) noexcept
{
    const double p = std::log (std::max (static_cast<double> (attackUs), 20.0) / 800.0) / std::log (0.025);
    return std::clamp (p, 0.0, 1.0);
}

bool glideStep (RampedValue& r, float coef) noexcept
{
    r.current += (r.target - r.current) * coef;

    if (std::fabs (r.target - r.current) <= (std::fabs (r.target) + 1.0f) * 1.0e-5f)
    {
        r.current = r.target;
        return true;
    }

    return false;
}

Float4 perLane (float lane0, float lane1) noexcept { return { { lane0, lane1, 0.0f, 0.0f } }; }
Float4 allLanes (float x) noexcept { return { { x, x, x, x } }; }
} // namespace

void UnitModel::storeSettings (const UnitSettings& s) noexcept
{
    // Field by field into zeroed storage: the caller's padding bytes are not copied.
    std::memset (static_cast<void*> (&settings), 0, sizeof (settings));
    settings.attackUs = s.attackUs;
    settings.releaseMs = s.releaseMs;
    settings.ratioMask = s.ratioMask;
    settings.era = s.era;
    settings.fetDrive = s.fetDrive;
    settings.xfmrDrive = s.xfmrDrive;
    settings.headroomDbfs = s.headroomDbfs;
    settings.headroomAuto = s.headroomAuto;
    settings.colorOnly = s.colorOnly;
    settings.scHpfHz = s.scHpfHz;
    settings.scHpfSlope = s.scHpfSlope;
    settings.scTiltDb = s.scTiltDb;
    settings.dualMono = s.dualMono;
    settings.link = s.link;
    settings.tolerance = s.tolerance;
    settings.serial = s.serial;
    settings.punch = s.punch;
    settings.voicing = s.voicing;
}

void UnitModel::update (const UnitSettings& newSettings) noexcept
{
    const UnitSettings s = withFiniteValues (newSettings);

    if (settingsValid && sameSettings (s, settings))
        return;

    settingsValid = true;
    const int oldEra = settings.era;
    storeSettings (s);

    const int era = clampEra (s.era);
    const int mask = clampMask (s.ratioMask);
    const int v = s.voicing;

    std::copy (std::begin (kEraTable[era]), std::end (kEraTable[era]), std::begin (eraRow));
    ratioRow = era == 3 ? kRatioTableAe[mask] : kRatioTable[mask];

    bool lateAllButtons = false;

    if (v >= 2)
        ratioRow.ratio *= (era == 3 ? kRatioScaleAe : kRatioScale)[mask];

    if (v >= 4 && mask == kAllButtons)
    {
        ratioRow.ratio *= 0.75f;
        ratioRow.thresholdOffsetDb += 2.5f;
        ratioRow.releaseScale *= (v >= 5 ? 5.0f : 0.5f);
        lateAllButtons = true;
    }
    else if (v >= 4)
    {
        ratioRow.ratio = (ratioRow.ratio - 1.0f) * 0.93f + 1.0f;

        if (const int slot = singleButtonSlot (era, mask); slot >= 0)
        {
            if (kSingleButtonRatio[slot] > 0.0f)
                ratioRow.ratio = kSingleButtonRatio[slot];
            if (kSingleButtonThresholdOffsetDb[slot] > -50.0f)
                ratioRow.thresholdOffsetDb = kSingleButtonThresholdOffsetDb[slot];
            if (kSingleButtonKneeDb[slot] >= 0.0f)
                ratioRow.kneeDb = kSingleButtonKneeDb[slot];
        }
    }

    compressing = ratioRow.ratio > 1.0f && ! s.colorOnly;

    if (s.colorOnly && ratioRow.ratio > 1.0f && v >= 2)
    {
        if (! colourOnlyMode)
        {
            // Start the level tracking from the reduction the unit had when it was switched.
            const float g = std::max (laneGrDb[0], laneGrDb[1]);
            averageGain = averageGainSmoothed = g <= 0.0f ? 1.0f : std::pow (10.0f, -g / 20.0f);
            inputPower = outputPower = 0.0f;
        }
        colourOnlyMode = true;
    }
    else
    {
        colourOnlyMode = false;
    }

    thresholdBaseDb = ratioRow.thresholdOffsetDb - 6.0f;
    headroomRamp.target = s.headroomAuto ? kEraDefaultHeadroomDb[era] : s.headroomDbfs;

    const float d = s.fetDrive / kDriveUnit;
    const float m = 2.0f * ratioRow.fetAmount;
    fetEvenRamp.target = d * eraRow[fetEvenColumn] * (m + 1.0f);
    fetOddRamp.target = 0.0f;

    if (v >= 2)
    {
        fetEvenRamp.target *= kFetEvenScale[era];
        fetOddRamp.target = d * kFetOddCoef[era] * (m + 1.0f);
    }

    if (v >= 4)
    {
        fetOddRamp.target *= (m + 1.7f) * 1.15f;
        fetEvenRamp.target *= (v >= 5 ? (m + 24.3f) * (lateAllButtons ? 0.81f : 1.0f) : m + 17.0f);
    }
    else if (v >= 2)
    {
        const float amount = 6.0f * ratioRow.fetAmount + 0.1f;
        fetEvenRamp.target *= amount;
        fetOddRamp.target *= amount;
    }

    transformerRamp.target = std::max (s.xfmrDrive / kDriveUnit, 0.05f) * eraRow[transformerDriveColumn];

    if (firstUpdate)
    {
        snapRamps();
    }
    else
    {
        rampActive = true;
        applyRampedValues();
    }

    firstUpdate = false;
    designCoefficients();

    // A new era has a new output bias: start the output clipper's memory there.
    if (s.era != oldEra)
        colour.outputClip.setTo (channel[0].outputBias, channel[1].outputBias);
}

void UnitModel::snapRamps() noexcept
{
    for (RampedValue* r : { &headroomRamp, &fetEvenRamp, &fetOddRamp, &transformerRamp })
        r->current = r->target;

    rampActive = false;

    // Before the first settings arrive the construction values stand.
    if (settingsValid)
        applyRampedValues();
}

void UnitModel::stepRamps() noexcept
{
    bool arrived = true;

    for (RampedValue* r : { &headroomRamp, &fetEvenRamp, &fetOddRamp, &transformerRamp })
        arrived = glideStep (*r, rampCoef) && arrived;

    rampActive = ! arrived;
    applyRampedValues();
}

void UnitModel::applyRampedValues() noexcept
{
    currentThresholdDb = headroomRamp.current + thresholdBaseDb;

    const float b = headroomRamp.current > -100.0f ? std::pow (10.0f, headroomRamp.current / 20.0f) : 0.0f;
    headroomGain = b;
    invHeadroom = 1.0f / b;

    fetEven = fetEvenRamp.current;
    fetOdd = fetOddRamp.current;
    transformerDrive = transformerRamp.current;
    transformerIn = transformerDrive / b;
    transformerOut = b / transformerDrive;
    fetClamp = b * (fetOdd != 0.0f ? std::min (std::sqrt (0.25f / std::fabs (fetOdd)), 2.0f) : 2.0f);

    // The soft limit sits at a fixed level above the headroom reference, so it follows the
    // headroom while that glides.
    softLimitK = settings.voicing >= 2 ? eraRow[outputScaleColumn] * kSoftLimitScale / headroomGain : 0.0f;

    packCoefficients();
}

void UnitModel::designCoefficients() noexcept
{
    const double sr = sampleRate;
    const float srf = static_cast<float> (sr);
    const int v = settings.voicing;
    const int mask = clampMask (settings.ratioMask);
    const bool allButtons = mask == kAllButtons;
    const double attackUs = settings.attackUs;
    const double releaseMs = settings.releaseMs;

    // 1. Overshoot of the fast all-buttons attack (voicing 4).
    const double p = attackPosition (settings.attackUs);
    overshootAmount = (v >= 4 && allButtons) ? (v >= 5 ? 0.0f : 0.7f) : 0.0f;

    if (overshootAmount > 0.0f)
    {
        const double t = std::clamp ((p - 0.5) / 0.33333331, 0.0, 1.0);
        overshootAmount *= static_cast<float> (t * t * (3.0 - 2.0 * t));
    }

    overshootCoef = poleCoef (0.006, sr);

    // 2. Release hold of the all-buttons mode.
    holdLength = (v >= 4 && allButtons) ? nearestInt (sr * 0.035) : 0;

    // 3. Attack time.
    const double slowAttackMs = eraRow[slowAttackMsColumn];
    const bool slowAttack = slowAttackMs > 0.0 && attackUs >= 790.0;
    const double c = std::clamp ((attackUs - 20.0) / 780.0, 0.0, 1.0);
    const double a7 = v >= 3 ? 7.0 - 5.0 * std::pow (1.0 - c, 12.0) : 7.0;
    double attackSeconds = slowAttack ? slowAttackMs * 0.001 * (v >= 3 ? 3.0 : 1.0)
                                      : attackUs * 1.0e-6 * a7 * ratioRow.attackScale;

    if (v >= 4 && ! slowAttack)   // 2.8 ms at 800 us down to 0.18 ms at 20 us
        attackSeconds = 0.0028 * std::pow (0.064285714285714293, std::pow (p, 1.3)) * ratioRow.attackScale;

    attackCoef = attackSeconds > 0.0 ? poleCoef (attackSeconds, sr) : 0.0f;

    // 4. Release times: fast, and slow for programme-dependent release.
    double releaseSeconds = std::pow (std::max (releaseMs, 1.0), 0.644) * 10.9 * 0.001
                            * ratioRow.releaseScale * eraRow[releaseScaleColumn];

    if (v >= 4)
    {
        const double q = 6.0 * std::clamp (std::log (1100.0 / std::clamp (releaseMs, 50.0, 1100.0)) / std::log (22.0), 0.0, 1.0);
        const int i = std::min (static_cast<int> (std::floor (q)), 5);
        const double f = q - i;
        releaseSeconds *= std::exp ((1.0 - f) * std::log (static_cast<double> (kReleaseCurve[i]))
                                    + f * std::log (static_cast<double> (kReleaseCurve[i + 1])));
    }

    double fastFactor = 1.0;
    if (v >= 3)
        fastFactor = 1.0 - std::pow (std::clamp ((200.0 - releaseMs) / 150.0, 0.0, 1.0), 1.5) * 0.52000001072883606;

    const double fastSeconds = fastFactor * releaseSeconds;
    const double slowSeconds = eraRow[slowReleaseColumn] * releaseSeconds;
    releaseFastCoef = fastSeconds > 0.0 ? poleCoef (fastSeconds, sr) : 0.0f;
    releaseSlowCoef = slowSeconds > 0.0 ? poleCoef (slowSeconds, sr) : 0.0f;

    // 5. Averages.
    grAverageCoef = poleCoef (0.8, sr);
    powerCoef = poleCoef (0.5, sr);
    averageCoef = poleCoef (0.05, sr);
    stageBAttackCoef = poleCoef (0.15, sr);

    // 6. First half of the two-stage attack (voicings 2 and 3).
    if (v >= 2 && v < 4 && ! slowAttack)
    {
        const double u = (std::sqrt (c) * 3.5999999046325684 * (v >= 3 ? 1.0 - 0.75 * c : 1.0) + 1.0) * attackSeconds;
        stageAAttackCoef = u > 0.0 ? poleCoef (u, sr) : 0.0f;
    }
    else
    {
        stageAAttackCoef = attackCoef;
    }

    // 7. Attack floors, per-sample coefficients that do not scale with the rate: the feedback
    // detector hears the reduction one sample late, so a per-sample step above about 1/ratio
    // over-corrects an abrupt onset. The all-buttons mode always has its floor. Any other button
    // combination needs it only at low running rates (see kOnsetSafeRate).
    if (allButtons || sr < kOnsetSafeRate)
    {
        const double q = v >= 4 ? 0.1 : 0.15;
        const float u = static_cast<float> (1.0 - q / (static_cast<double> (ratioRow.ratio) * 1.32 - 1.0 + 1.0));
        stageAAttackCoef = std::max (u, stageAAttackCoef);
        attackCoef = std::max (u, attackCoef);
    }

    // 8. FET low-frequency, cubic and even-order DC poles.
    lowFetCoef = (v >= 2 && ! (v >= 4 && allButtons)) ? -0.085f : 0.0f;
    lowFetPole = poleCoef (0.0026525823878959394, sr);                       // 60 Hz
    fetCubicPole = v >= 4 ? poleCoef (0.0015915494327375639, sr) : 0.0f;     // 100 Hz
    outputCubicPole = fetCubicPole > 0.0f ? poleCoef (0.00015915494327375639, sr) : 0.0f;   // 1 kHz
    evenDcPole = v >= 5 ? poleCoef (0.0079577471636878196, sr) : 0.0f;       // 20 Hz

    // 9. Output stage.
    outputCubic = v >= 2 ? kOutputCubicAmount : 0.0f;
    softLimitK = v >= 2 ? eraRow[outputScaleColumn] * kSoftLimitScale / headroomGain : 0.0f;

    // 10. Punch.
    punchOn = settings.punch > 0.0f && (ratioRow.ratio >= 12.0f || allButtons);
    punchSmoothed = v >= 5;
    peakReleaseCoef = poleCoef ((v >= 5 ? 10.0 : 3.0) * 0.001, sr);
    peakAverageCoef = poleCoef ((v >= 5 ? 20.0 : 15.0) * 0.001, sr);
    peakHoldLength = nearestInt (sr * 0.025);
    punchAttackCoef = poleCoef (0.0005, sr);
    punchReleaseCoef = poleCoef (0.005, sr);

    // 11. Glide and counters.
    rampCoef = static_cast<float> (1.0 - std::exp (-1.0 / (sr * kRampTimeConstant)));
    attackDelayLength = nearestInt (ratioRow.attackDelayMs * 0.001 * sr);
    idleThreshold = nearestInt (sr * 0.05);

    // 12. Colour constants per channel, moved by the emulated unit's component variation.
    for (int ch = 0; ch < 2; ++ch)
    {
        const UnitVariation delta = drawUnitVariation (settings.tolerance, settings.serial, ch);
        ChannelBlock& block = channel[ch];

        toleranceGain[ch] = 1.0f + 0.08f * delta[3];
        toleranceLevel[ch] = settings.tolerance > 0
                                 ? (0.1f * delta[5] > -100.0f ? std::pow (10.0f, 0.1f * delta[5] / 20.0f) : 0.0f)
                                 : 1.0f;

        const float s1 = v < 2 ? 1.0f : (v >= 3 && settings.era == 2 ? 0.6f * 0.55f : 0.6f);
        block.inputCouplingPole = std::exp (-kTwoPi * s1 * eraRow[inputCouplingHzColumn] * (1.0f + 0.05f * delta[0]) / srf);
        block.splitPole = std::exp (-kTwoPi * eraRow[splitHzColumn] * (1.0f + 0.05f * delta[1]) / srf);
        block.outputCouplingPole = std::exp (-kTwoPi * s1 * eraRow[outputCouplingHzColumn] * (1.0f + 0.05f * delta[2]) / srf);

        block.lowpassCoef = 0.0f;
        if (v < 2)
        {
            if (0.4f * srf > eraRow[lowpassHzColumn])
                block.lowpassCoef = std::exp (-kTwoPi * eraRow[lowpassHzColumn] / srf);
        }
        else if (v >= 4 && 0.45f * srf > 20000.0f)
        {
            // The one-pole low-pass that is 2 dB down at 20 kHz.
            const float g = std::pow (10.0f, -0.2f);
            const float cw = std::cos (125663.711f / srf);
            const float L = -2.0f * (1.0f - cw * g);
            const float M = 1.0f - g;
            const float N = std::max (L * L - 4.0f * M * M, 0.0f);
            block.lowpassCoef = (-L - std::sqrt (N)) / (2.0f * M);
        }

        // Presence: peaking filter, Q 0.8.
        const float A = std::pow (10.0f, eraRow[presenceGainDbColumn] / 40.0f);
        const float w = kTwoPi * std::min (0.4f * srf, eraRow[presenceHzColumn]) / srf;
        const float alpha = std::sin (w) / 1.6f;
        const float norm = 1.0f + alpha / A;
        block.b0 = (1.0f + alpha * A) / norm;
        block.b1 = block.a1 = -2.0f * std::cos (w) / norm;
        block.b2 = (1.0f - alpha * A) / norm;
        block.a2 = (1.0f - alpha / A) / norm;

        // Output stage: scale and bias; the bias's static output is removed again after the
        // clipper (biasClip) with the clipper's own arithmetic, so zero in gives exactly zero out.
        const float P = v >= 2 ? 0.3f : 1.0f;
        block.outputScale = std::max (P * eraRow[outputScaleColumn], 0.001f);
        const float Q = (1.0f + 0.1f * delta[4]) * P * eraRow[outputBiasColumn];
        block.outputBias = Q;
        block.biasClip = cubicShape (Q);
        block.outputNorm = 1.0f / ((1.0f - Q * Q) * block.outputScale);
    }

    packCoefficients();

    for (auto& k : keyFilter)
        designKeyFilter (k, settings, sr, v);
}

void UnitModel::packCoefficients() noexcept
{
    const ChannelBlock& c0 = channel[0];
    const ChannelBlock& c1 = channel[1];
    PackedCoefficients& k = packed;

    k.inputCouplingPole = perLane (c0.inputCouplingPole, c1.inputCouplingPole);
    k.splitPole = perLane (c0.splitPole, c1.splitPole);
    k.outputCouplingPole = perLane (c0.outputCouplingPole, c1.outputCouplingPole);
    k.toleranceGain = perLane (toleranceGain[0], toleranceGain[1]);
    k.outputBias = perLane (c0.outputBias, c1.outputBias);
    k.biasClip = perLane (c0.biasClip, c1.biasClip);
    k.outputNorm = perLane (c0.outputNorm, c1.outputNorm);
    k.toleranceLevel = perLane (toleranceLevel[0], toleranceLevel[1]);

    k.transformerIn = allLanes (transformerIn);
    k.transformerOut = allLanes (transformerOut);
    k.fetEven = allLanes (fetEven);
    k.fetOdd = allLanes (fetOdd);
    k.invHeadroom = allLanes (invHeadroom);
    k.invHeadroomSq = allLanes (invHeadroom * invHeadroom);
    k.fetClamp = allLanes (fetClamp);
    k.lowFetPole = allLanes (lowFetPole);
    k.lowFetCoef = allLanes (lowFetCoef);
    k.outputScale = allLanes (c0.outputScale);
    k.headroomGain = allLanes (headroomGain);
    k.softLimitK = allLanes (softLimitK);
    k.outputCubic = allLanes (outputCubic);
    k.lowpassCoef = allLanes (c0.lowpassCoef);
    k.presenceB0 = allLanes (c0.b0);
    k.presenceB1 = allLanes (c0.b1);
    k.presenceB2 = allLanes (c0.b2);
    k.presenceA1 = allLanes (c0.a1);
    k.presenceA2 = allLanes (c0.a2);
    k.fetCubicPole = allLanes (fetCubicPole);
    k.outputCubicPole = allLanes (outputCubicPole);
    k.evenDcPole = allLanes (evenDcPole);
    k.fetEvenScaled = perLane (fetEven * invHeadroom * toleranceGain[0], fetEven * invHeadroom * toleranceGain[1]);
    k.fetOddScaled = perLane (fetOdd * (invHeadroom * invHeadroom) * toleranceGain[0],
                              fetOdd * (invHeadroom * invHeadroom) * toleranceGain[1]);
    k.lowFetScaled = allLanes (lowFetCoef * invHeadroom);

    int32_t flags = 0;
    if (settings.voicing >= 2)                           flags |= stage::voicing2;
    if (antiAliasing)                                    flags |= stage::antiAliasing;
    if (softLimitK > 0.0f)                               flags |= stage::softLimit;
    if (outputCubic != 0.0f)                             flags |= stage::outputCubic;
    if (c0.lowpassCoef != 0.0f)                          flags |= stage::lowpass;
    if (eraRow[presenceGainDbColumn] != 0.0f)            flags |= stage::presence;
    if (fetCubicPole > 0.0f)                             flags |= stage::fetCubic;
    if (fetCubicPole > 0.0f && evenDcPole > 0.0f)        flags |= stage::evenDc;
    stageFlags = flags;

    ++coefficientVersion;
}
} // namespace tarvo
