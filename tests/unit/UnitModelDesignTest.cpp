/*
 * Tests how a UnitModel turns UnitSettings and a sample rate into its design. The design covers
 * the static curve (ratio, threshold, knee) for each button mask, era and voicing, and the attack
 * and release pole coefficients. It also covers overshoot, tolerance variation per serial, and the
 * smoothed glides for headroom and drives. Finally, it covers fallbacks for out-of-range rates and
 * non-finite settings. Models come from makeModel and settingsWith, and expected times are turned
 * into coefficients with poleCoef. update redesigns from new settings and may start ramps, which
 * stepRamps advances one control step at a time.
 */
#include "UnitModelTestSupport.h"

#include "engine/EraTable.h"
#include "engine/FastMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tarvo
{
namespace
{
using namespace tarvo::testing;

// Coefficients near 1 are compared directly: a float holds them to about 6e-8, which is a
// large relative error of a long time constant but a few ulps of the coefficient.
constexpr float kCoefTolerance = 2.5e-7f;

// The ratio is compared with a relative tolerance of 1e-4 times the expected ratio, the threshold
// and knee with absolute tolerances. By the stated rule, -21.23 dB is -18 + 2.77 - 6, an offset of
// 2.77 dB. Mask 99 and era 7 clamp to all buttons on the last era.
TEST (UnitModelDesign, StaticCurvePerButtonsEraAndVoicing)
{
    struct Case { int mask, era, voicing; float ratio, thresholdDb, kneeDb; };
    // Headroom -18 dBFS; threshold = headroom + offset - 6.
    const Case cases[] = {
        { 0, 1, 5, 1.0f, -24.0f, 0.0f },
        { 1, 1, 1, 4.0f, -24.0f, 6.9f },
        { 1, 1, 5, 3.79f, -24.0f, 6.9f },           // 4:1 has no single-button values
        { 8, 0, 5, 8.71f, -21.23f, 0.2f },          // single 20:1
        { 8, 3, 5, 8.71f, -21.23f, 0.2f },          // the same button on AE
        { 2, 3, 4, 3.697f, -24.0f, 6.9f },          // AE 4:1: slot without values
        { 1, 3, 5, 2.02858f, -25.0f, 12.0f },       // AE 2:1: no slot
        { 15, 1, 5, 15.555f, -21.5f, 0.4f },        // all buttons, late voicing
        { 15, 2, 4, 15.555f, -21.5f, 0.4f },
        { 15, 0, 3, 20.74f, -24.0f, 0.4f },
        { 3, 1, 2, 11.24f, -20.5f, 3.5f },
        { 6, 2, 3, 26.91f, -18.5f, 2.0f },
        { 12, 0, 4, 15.12484f, -17.5f, 0.9f },
        { 4, 2, 5, 6.6f, -22.63f, 1.5f },
        { 5, 1, 1, 14.0f, -19.0f, 2.5f },
        { 99, 7, 1, 17.0f, -24.0f, 0.4f },          // mask and era clamped: AE all buttons
    };

    for (const auto& c : cases)
    {
        const auto m = makeModel (settingsWith (c.mask, c.era, c.voicing));
        const auto where = ::testing::Message() << "mask " << c.mask << " era " << c.era << " voicing " << c.voicing;
        EXPECT_NEAR (m->ratio(), c.ratio, 1.0e-4f * c.ratio) << where;
        EXPECT_NEAR (m->thresholdDb(), c.thresholdDb, 1.0e-4f) << where;
        EXPECT_NEAR (m->kneeDb(), c.kneeDb, 1.0e-6f) << where;
        // Mask 0 yields ratio 1. compresses must be true exactly when the ratio is above 1.
        EXPECT_EQ (m->compresses(), c.ratio > 1.0f) << where;
    }
}

TEST (UnitModelDesign, HeadroomFollowsTheEraWhenAuto)
{
    // With headroomAuto set, the explicit -5 dBFS is ignored. Era 0 gives -13 dBFS and era 2 gives
    // -18 dBFS, with the threshold 6 dB below either.
    UnitSettings s = settingsWith (1, 0, 1);
    s.headroomAuto = true;
    s.headroomDbfs = -5.0f;
    EXPECT_NEAR (makeModel (s)->thresholdDb(), -13.0f - 6.0f, 1.0e-5f);

    s.era = 2;
    EXPECT_NEAR (makeModel (s)->thresholdDb(), -18.0f - 6.0f, 1.0e-5f);
    // headroomGain is the linear form of the chosen headroom: 10^(-18/20), about 0.126.
    EXPECT_NEAR (makeModel (s)->headroomGain, std::pow (10.0f, -18.0f / 20.0f), 1.0e-7f);
}

TEST (UnitModelDesign, ColourOnlyNeedsAReducingCurveAndALaterVoicing)
{
    // colourOnly turns on only when colorOnly is set, the buttons give a reducing curve, and the
    // voicing is later than 1. Voicing 1 or mask 0 leaves it off. When it is on, compresses
    // reports false.
    UnitSettings s = settingsWith (1, 1, 5);
    s.colorOnly = true;
    auto m = makeModel (s);
    EXPECT_FALSE (m->compresses());
    EXPECT_TRUE (m->colourOnly());

    s.voicing = 1;
    EXPECT_FALSE (makeModel (s)->colourOnly());

    s = settingsWith (0, 1, 5);
    s.colorOnly = true;
    EXPECT_FALSE (makeModel (s)->colourOnly());
}

TEST (UnitModelDesign, AttackTimePerKnobPosition)
{
    // seconds is the expected attack time constant, and rate defaults to kTestRate. For example,
    // 0.0028 s times 0.0642857 is 0.00018 s, the 0.18 ms fastest late-voicing attack. The floor
    // cases scale the time by 96000 over the rate: twice at 48 kHz, 96000/89999 at 89999 Hz. At
    // exactly 90000 Hz the asked time is used unchanged.
    struct Case { int mask, era, voicing; float attackUs; double seconds; double rate = kTestRate; };
    // At 96 kHz every setting attacks in its own time, except the all-buttons mode, whose fastest
    // settings meet the per-sample floor 1 - q / (1.32 ratio) (q = 0.1 from voicing 4, else 0.15)
    // that keeps the feedback loop from over-correcting. Below 90 kHz every combination has it.
    const Case cases[] = {
        { 1, 1, 5, 800.0f, 0.0028 },                 // slowest position of the late voicings
        { 1, 1, 5, 250.0f, 0.0028 * 0.54222 },       // 0.0642857 ^ (p ^ 1.3), p = 0.3153
        { 1, 1, 5, 20.0f, 0.0028 * 0.0642857 },      // 0.18 ms
        { 8, 0, 4, 20.0f, 0.0028 * 0.0642857 * 1.5 },
        { 1, 1, 1, 250.0f, 250.0e-6 * 7.0 },
        { 1, 1, 3, 20.0f, 20.0e-6 * 2.0 },
        { 2, 3, 5, 800.0f, 0.030 },                  // AE slow attack, x3 from voicing 3
        { 2, 3, 2, 800.0f, 0.010 },
        { 15, 1, 5, 800.0f, 0.0028 * 1.5 },
        { 15, 1, 5, 20.0f, 0.00213359993 },          // floor for 15.555:1
        { 15, 1, 5, 20.0f, 0.00213359993 * 2.0, 48000.0 },
        { 1, 1, 5, 20.0f, 0.000515899140 * 2.0, 48000.0 },   // 0.18 ms asked, floor for 3.79:1
        { 8, 0, 4, 20.0f, 0.00119240908 * 2.0, 48000.0 },    // 0.27 ms asked, floor for 8.71:1
        { 1, 1, 3, 20.0f, 0.000361433316 * 2.0, 48000.0 },   // 40 us asked, floor for 4:1
        { 1, 1, 5, 20.0f, 0.000515899140 * 96000.0 / 89999.0, 89999.0 },
        { 1, 1, 5, 20.0f, 0.0028 * 0.0642857, 90000.0 },
        { 1, 1, 5, 250.0f, 0.0028 * 0.54222, 48000.0 },     // slower than the floor
    };

    for (const auto& c : cases)
    {
        UnitSettings s = settingsWith (c.mask, c.era, c.voicing);
        s.attackUs = c.attackUs;
        const auto m = makeModel (s, c.rate);
        // The tolerance is absolute on the coefficient, which for times this short is about a few
        // float steps.
        EXPECT_NEAR (m->attackCoef, poleCoef (c.seconds, c.rate), kCoefTolerance)
            << "mask " << c.mask << " era " << c.era << " voicing " << c.voicing << " attack " << c.attackUs
            << " at " << c.rate << " Hz";
    }
}

TEST (UnitModelDesign, ReleaseTimePerKnobPosition)
{
    // In most cases the slow release is three times the fast one, and 3.5 times on era 2. At 50
    // and 100 ms the fast time is shortened while the slow one keeps three times the unshortened
    // time. For example, at 50 ms the fast time is 0.0869 s and the slow one 3 × 0.181 s.
    struct Case { int mask, era, voicing; float releaseMs; double fastSeconds, slowSeconds; };
    const Case cases[] = {
        { 1, 1, 1, 300.0f, 0.429232, 3.0 * 0.429232 },
        { 1, 1, 5, 300.0f, 0.421008, 3.0 * 0.421008 },
        { 1, 1, 5, 50.0f, 0.0869482, 3.0 * 0.181142 },     // fast release shortened below 200 ms
        { 1, 1, 5, 1100.0f, 0.792818, 3.0 * 0.792818 },
        { 15, 1, 5, 300.0f, 0.0736764, 3.0 * 0.0736764 },  // all buttons: x 0.035 x 5
        { 1, 2, 5, 300.0f, 0.589411, 3.5 * 0.589411 },     // Rev F releases slower
        { 1, 1, 3, 100.0f, 0.151675, 3.0 * 0.211557 },
    };

    for (const auto& c : cases)
    {
        UnitSettings s = settingsWith (c.mask, c.era, c.voicing);
        s.releaseMs = c.releaseMs;
        const auto m = makeModel (s);
        const auto where = ::testing::Message() << "mask " << c.mask << " era " << c.era << " voicing "
                                                << c.voicing << " release " << c.releaseMs;
        EXPECT_NEAR (m->releaseFastCoef, poleCoef (c.fastSeconds, kTestRate), kCoefTolerance) << where;
        EXPECT_NEAR (m->releaseSlowCoef, poleCoef (c.slowSeconds, kTestRate), kCoefTolerance) << where;
    }
}

TEST (UnitModelDesign, OvershootFollowsTheAttackInVoicingFourAllButtons)
{
    struct Case { int voicing; float attackUs; float amount; };
    // In voicing 4 with all buttons, a 20 us attack gives overshoot 0.7, while 130 us and 800 us
    // give none. Voicing 5 gives none even at 20 us. The 50 us case after the loop must fall
    // strictly between.
    const Case cases[] = {
        { 4, 20.0f, 0.7f }, { 4, 130.0f, 0.0f }, { 4, 800.0f, 0.0f }, { 5, 20.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        UnitSettings s = settingsWith (15, 1, c.voicing);
        s.attackUs = c.attackUs;
        EXPECT_NEAR (makeModel (s)->overshootAmount, c.amount, 1.0e-6f) << c.voicing << " " << c.attackUs;
    }

    UnitSettings s = settingsWith (15, 1, 4);
    s.attackUs = 50.0f;
    const float partial = makeModel (s)->overshootAmount;
    EXPECT_GT (partial, 0.0f);
    EXPECT_LT (partial, 0.7f);
}

// The documented sequence of an emulated unit: a 48-bit linear congruential generator seeded with
// channel + 2 x serial + 2020, six draws of its upper 32 bits as a fraction.
float expectedToleranceGain (int serial, int channel, float amplitude)
{
    // For example, serial 412 on channel 0 seeds 0 + 824 + 2020 = 2844.
    uint64_t x = static_cast<uint64_t> (channel + 2 * serial + 2020);
    float delta[6];
    for (float& d : delta)
    {
        // The mask keeps the low 48 bits, so the state stays modulo 2^48.
        x = (x * 25214903917ull + 11ull) & ((1ull << 48) - 1);
        // Bits 16 to 47, the top 32 of the 48-bit state, are divided by 2^32, giving a fraction in
        // [0, 1).
        const float r = static_cast<float> (static_cast<uint32_t> (x >> 16)) / 4294967296.0f;
        // r is held just below 1 so the mapped value stays in [-1, 1) before scaling by the
        // amplitude.
        d = (2.0f * std::min (r, 0.99999988f) - 1.0f) * amplitude;
    }
    // Only the fourth draw sets the gain, so the gain lies within 1 ± 0.08 times the amplitude.
    return 1.0f + 0.08f * delta[3];
}

UnitSettings unitSettings (int tolerance, int serial)
{
    UnitSettings s;
    s.tolerance = tolerance;
    s.serial = serial;
    return s;
}

TEST (UnitModelDesign, VariationPerSerial)
{
    // Tolerance 0 gives the nominal unit that the variation cases are measured against.
    const auto nominal = makeModel (unitSettings (0, 412));

    // Serial 1 is the nominal unit at any tolerance.
    const auto golden = makeModel (unitSettings (2, 1));
    for (int ch = 0; ch < 2; ++ch)
    {
        EXPECT_EQ (golden->toleranceGain[ch], 1.0f);
        EXPECT_EQ (golden->channel[ch].inputCouplingPole, nominal->channel[ch].inputCouplingPole);
        EXPECT_EQ (golden->channel[ch].outputBias, nominal->channel[ch].outputBias);
    }

    // 733: the reference unit, deviating on channel 0 only.
    const auto reference = makeModel (unitSettings (1, 733));
    // At tolerance 1, serial 733 deviates fully on channel 0: gain 1.08 (0.08 × 1), level +0.06
    // dB, and output bias scaled by 1.1. At tolerance 2 the same draw gives 1 + 0.08 × 3 = 1.24.
    EXPECT_FLOAT_EQ (reference->toleranceGain[0], 1.08f);
    EXPECT_FLOAT_EQ (reference->toleranceLevel[0], std::pow (10.0f, 0.06f / 20.0f));
    EXPECT_FLOAT_EQ (reference->channel[0].outputBias, 1.1f * nominal->channel[0].outputBias);
    EXPECT_EQ (reference->toleranceGain[1], 1.0f);
    EXPECT_EQ (reference->channel[1].splitPole, nominal->channel[1].splitPole);
    EXPECT_FLOAT_EQ (makeModel (unitSettings (2, 733))->toleranceGain[0], 1.24f);

    // Any other serial: a reproducible draw, different per channel.
    for (int tolerance : { 1, 2 })
    {
        // The amplitude matches the gain of 1.24 at tolerance 2: three times the tolerance-1
        // spread.
        const float amplitude = tolerance == 2 ? 3.0f : 1.0f;
        const auto unit = makeModel (unitSettings (tolerance, 412));
        EXPECT_FLOAT_EQ (unit->toleranceGain[0], expectedToleranceGain (412, 0, amplitude));
        EXPECT_FLOAT_EQ (unit->toleranceGain[1], expectedToleranceGain (412, 1, amplitude));
        EXPECT_NE (unit->toleranceGain[0], unit->toleranceGain[1]);
        EXPECT_NE (unit->channel[0].outputBias, unit->channel[1].outputBias);
        EXPECT_LE (std::fabs (unit->toleranceGain[0] - 1.0f), 0.08f * amplitude);
    }

    // 1967 and 2020 are one unit (the stored serial aside).
    const auto u1967 = makeModel (unitSettings (1, 1967));
    const auto u2020 = makeModel (unitSettings (1, 2020));
    // memcmp compares raw bytes, so 1967 and 2020 must agree bit for bit in both packed and
    // per-channel data. Serial 1968 must differ, showing this is not a general equality.
    EXPECT_EQ (std::memcmp (&u1967->packed, &u2020->packed, sizeof (PackedCoefficients)), 0);
    EXPECT_EQ (std::memcmp (u1967->channel, u2020->channel, sizeof (u1967->channel)), 0);
    EXPECT_NE (std::memcmp (&u1967->packed, &makeModel (unitSettings (1, 1968))->packed, sizeof (PackedCoefficients)), 0);
    // sameState holds for identical settings and fails for neighbouring serials at the same
    // tolerance.
    EXPECT_TRUE (UnitModel::sameState (*makeModel (unitSettings (2, 555)), *makeModel (unitSettings (2, 555))));
    EXPECT_FALSE (UnitModel::sameState (*makeModel (unitSettings (1, 555)), *makeModel (unitSettings (1, 556))));
}

TEST (UnitModelDesign, HeadroomAndDrivesGlideAndTheSoftLimitFollows)
{
    UnitSettings s = settingsWith (1, 1, 5);
    auto m = makeModel (s);
    const float startSoftLimit = m->softLimitK;

    // Headroom moves from -18 to -10 dBFS, 8 dB, and the threshold follows dB for dB from -24 to
    // -16. The change only sets ramp targets, so the threshold reads -24 right after update.
    s.headroomDbfs = -10.0f;
    s.fetDrive = 0.9f;
    m->update (s);
    EXPECT_TRUE (m->rampActive);
    EXPECT_FLOAT_EQ (m->thresholdDb(), -24.0f);   // nothing jumps

    // One control step per 16 samples: about 63 % of the way after 20 ms.
    const int stepsIn20Ms = static_cast<int> (kTestRate * 0.02 / 16.0);
    for (int i = 0; i < stepsIn20Ms; ++i)
        m->stepRamps();
    EXPECT_NEAR (m->thresholdDb(), -24.0f + 8.0f * (1.0f - std::exp (-1.0f)), 0.05f);

    // The loop stops as soon as rampActive clears, and is bounded at a hundred time constants.
    for (int i = 0; i < 100 * stepsIn20Ms && m->rampActive; ++i)
        m->stepRamps();

    EXPECT_FALSE (m->rampActive);
    // Once the ramp ends, its current value sits exactly on the target, with no leftover error.
    EXPECT_EQ (m->headroomRamp.current, -10.0f);
    EXPECT_FLOAT_EQ (m->thresholdDb(), -16.0f);
    EXPECT_EQ (m->fetEven, m->fetEvenRamp.target);
    // The soft limit sits 1.5 x era scale above the headroom reference it arrived at.
    EXPECT_FLOAT_EQ (m->softLimitK, kEraTable[1][5] * 1.5f / std::pow (10.0f, -0.5f));
    // The packed copy used by the processing loop must carry the same soft limit in lane 0.
    EXPECT_FLOAT_EQ (m->packed.softLimitK.v[0], m->softLimitK);
    EXPECT_NE (m->softLimitK, startSoftLimit);
}

TEST (UnitModelDesign, EraChangeMovesTheOutputClipperToTheNewBias)
{
    auto m = makeModel (settingsWith (1, 1, 5));
    // The clipper's previous input is set to a value away from any bias. After the era change it
    // must have been reset to the new bias, with its antiderivative state matching.
    m->colour.outputClip.previousInput.v[0] = 0.9f;

    m->update (settingsWith (1, 0, 5));
    EXPECT_EQ (m->colour.outputClip.previousInput.v[0], m->channel[0].outputBias);
    EXPECT_EQ (m->colour.outputClip.previousInput.v[1], m->channel[1].outputBias);
    EXPECT_EQ (m->colour.outputClip.previousAntiderivative.v[0], cubicAntiderivative (m->channel[0].outputBias));
}

TEST (UnitModelDesign, UnchangedSettingsChangeNothing)
{
    const UnitSettings s = settingsWith (5, 2, 5);
    auto m = makeModel (s);
    // update with identical settings leaves coefficientVersion unchanged, so nothing is
    // redesigned.
    const int version = m->coefficientVersion;
    m->update (s);
    EXPECT_EQ (m->coefficientVersion, version);
}

bool allFinite (const UnitModel& m)
{
    // The packed block is walked as a flat array of floats starting at its inputCouplingPole
    // member.
    const float* begin = m.packed.inputCouplingPole.v;
    for (size_t i = 0; i < sizeof (PackedCoefficients) / sizeof (float); ++i)
        if (! std::isfinite (begin[i]))
            return false;

    // Scalar coefficients outside the packed block are checked too, including channel 0's key
    // filter.
    for (float c : { m.attackCoef, m.releaseFastCoef, m.releaseSlowCoef, m.stageAAttackCoef, m.rampCoef,
                     m.keyFilter[0].lpCoef, m.keyFilter[0].g, m.keyFilter[0].tiltCoef })
        if (! std::isfinite (c))
            return false;

    return true;
}

TEST (UnitModelDesign, EveryRateGivesFiniteStableCoefficients)
{
    // Rates span 8 kHz to 768 kHz. With era set to voicing % 4, the voicings 1 to 5 use eras 1, 2,
    // 3, 0 and 1.
    for (double rate : { 8000.0, 22050.0, 44100.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        for (int voicing = 1; voicing <= 5; ++voicing)
        {
            for (int mask : { 0, 1, 8, 15 })
            {
                UnitSettings s = settingsWith (mask, voicing % 4, voicing);
                s.scHpfHz = 300.0f;
                s.scHpfSlope = 2;
                s.attackUs = 20.0f;
                s.releaseMs = 50.0f;
                const auto m = makeModel (s, rate);
                const auto where = ::testing::Message() << rate << " Hz, voicing " << voicing << ", mask " << mask;
                EXPECT_TRUE (allFinite (*m)) << where;

                for (float pole : { m->attackCoef, m->releaseFastCoef, m->releaseSlowCoef, m->channel[0].inputCouplingPole,
                                    m->channel[0].splitPole, m->channel[0].outputCouplingPole, m->channel[0].lowpassCoef })
                {
                    // Each one-pole coefficient must lie in [0, 1). At 1 or above the filter would
                    // not settle, and below 0 it would alternate sign each sample.
                    EXPECT_GE (pole, 0.0f) << where;
                    EXPECT_LT (pole, 1.0f) << where;
                }
            }
        }
    }
}

TEST (UnitModelDesign, BrokenRatesAreClamped)
{
    struct Case { double rate; double expected; };
    // Rates below 8000 Hz, including zero and negative ones, clamp to 8000 Hz, and huge ones to
    // 6144000 Hz. NaN and infinity fall back to 96000 Hz.
    const Case cases[] = {
        { 0.0, 8000.0 }, { -44100.0, 8000.0 }, { 1000.0, 8000.0 }, { 1.0e12, 6144000.0 },
        { std::numeric_limits<double>::quiet_NaN(), 96000.0 }, { std::numeric_limits<double>::infinity(), 96000.0 },
    };

    for (const auto& c : cases)
    {
        const auto m = makeModel (UnitSettings {}, c.rate);
        EXPECT_EQ (m->sampleRate, c.expected) << c.rate;
        EXPECT_TRUE (allFinite (*m)) << c.rate;
    }
}

TEST (UnitModelDesign, NonFiniteSettingsFallBackToTheDefaults)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    UnitSettings broken;
    broken.attackUs = nan;
    broken.releaseMs = inf;
    broken.fetDrive = -inf;
    broken.xfmrDrive = nan;
    broken.headroomDbfs = nan;
    broken.scHpfHz = inf;
    broken.scTiltDb = nan;
    broken.link = nan;
    broken.punch = inf;

    const auto m = makeModel (broken);
    EXPECT_TRUE (allFinite (*m));
    // Every non-finite field falls back to its default, so the result matches a model built from
    // default settings exactly.
    EXPECT_TRUE (UnitModel::sameState (*m, *makeModel (UnitSettings {})));
}
} // namespace
} // namespace tarvo
