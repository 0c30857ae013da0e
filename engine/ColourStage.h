#pragma once

// The modelled signal chain after the gain path: input coupling, input transformer, FET gain
// element with its gain-dependent distortion, biased output stage with its clipper, output level,
// output nonlinearity, output coupling, low-pass and presence. Two lanes at once in four-wide
// vectors. Audio thread; no allocation, no library calls.

#include "engine/FastMath.h"
#include "engine/ForceInline.h"
#include "engine/UnitModel.h"

namespace tarvo
{

// 3 k W^2 = 1 at the turning point of the output cubic W - k W^3 (k = 0.042); beyond it the
// curve would fold back, so the level holds there instead.
inline constexpr float kOutputCubicAmount = 0.042f;
inline constexpr float kOutputCubicTurn = 2.81718085f;
static_assert (3.0f * kOutputCubicAmount * kOutputCubicTurn * kOutputCubicTurn > 0.99999f
               && 3.0f * kOutputCubicAmount * kOutputCubicTurn * kOutputCubicTurn < 1.00001f);

namespace colour_detail
{
TARVO_FORCE_INLINE Vec4 load (const Float4& f) noexcept { return Vec4::load (f); }
TARVO_FORCE_INLINE Vec4 all (float x) noexcept { return Vec4::broadcast (x); }

// One-pole smoother state s towards x with pole p; stores and returns the new state.
TARVO_FORCE_INLINE Vec4 smooth (Float4& state, Vec4 x, Vec4 pole) noexcept
{
    const Vec4 s = x + (load (state) - x) * pole;
    s.store (state);
    return s;
}

// The same smoother arranged for a short path from x: the state's share is ready beforehand.
TARVO_FORCE_INLINE Vec4 smoothFromX (Float4& state, Vec4 x, Vec4 pole) noexcept
{
    const Vec4 s = load (state) * pole + x * (all (1.0f) - pole);
    s.store (state);
    return s;
}

struct StageResult
{
    Vec4 output;
    Vec4 fetOutput;
};

struct FetResult
{
    Vec4 fetOutput;   // h: the feedback detector's next sample
    Vec4 stageOut;    // h minus the even-order DC: what the output stage hears
};

// Steps 1-4, input to FET stage: everything the feedback detector's next sample depends on.
TARVO_FORCE_INLINE FetResult fetStage (ColourStates& st, const PackedCoefficients& k, int32_t flags, ClipTest clipTest,
                                       Vec4 X, Vec4 G) noexcept
{
    const bool antiAliased = (flags & stage::antiAliasing) != 0;
    const bool laterVoicing = (flags & stage::voicing2) != 0;
    const Vec4 one = all (1.0f);
    const Vec4 oneThird = all (1.0f / 3.0f);

    // 1-3. Input coupling, transformer split, saturating low band; the gain element follows.
    const Vec4 coupled = smooth (st.inputCouplingState, X, load (k.inputCouplingPole));
    const Vec4 hp = X - coupled;
    const Vec4 t = smooth (st.splitState, hp, load (k.splitPole));
    const Vec4 y = cubicClip (st.transformerClip, t * load (k.transformerIn), antiAliased, clipTest);
    const Vec4 beforeGain = hp - t + load (k.transformerOut) * y;
    const Vec4 C = beforeGain * G;

    // 4. FET stage: distortion grows with the gain reduction (none at unity gain).
    const Vec4 P = load (st.previousStageInput);
    const Vec4 reduction = one - G;
    const Vec4 D = reduction * load (k.fetEvenScaled);
    Vec4 h;
    Vec4 e = all (0.0f);

    if (laterVoicing)
    {
        // The FET output is the feedback detector's next sample: the sums are grouped so that
        // the new sample N passes few operations.
        const Vec4 H = reduction * load (k.fetOddScaled);
        const Vec4 clampHi = load (k.fetClamp);
        const Vec4 clampLo = all (0.0f) - clampHi;
        // C clamped: its magnitude |before| G (gains are never negative) held at clampHi, C's sign.
        const Vec4 N = withSignOf (vmin (vabs (beforeGain) * G, clampHi), C);
        const Vec4 Pc = vclamp (P, clampLo, clampHi);
        const Vec4 s60 = smoothFromX (st.lowFetState, N, load (k.lowFetPole));
        const Vec4 C60 = C + load (k.lowFetScaled) * reduction * (s60 * s60);

        if ((flags & stage::fetCubic) != 0)
        {
            // h = C60 + J (D + H Lf) with Lf = S p + N (1 - p) written out, so that N meets one
            // multiplication on the way to the factor; the anti-aliased form's third sits there too.
            const Vec4 pole = load (k.fetCubicPole);
            const Vec4 S = load (st.fetCubicState);
            smoothFromX (st.fetCubicState, N, pole);
            const Vec4 third = antiAliased ? oneThird : one;
            const Vec4 Dt = D * third, Ht = H * third;
            const Vec4 factor = (Dt + Ht * (S * pole)) + (Ht * (one - pole)) * N;
            const Vec4 threeJ = (Pc + N) * N + Pc * Pc;   // Pc N + N^2 + Pc^2
            const Vec4 J = antiAliased ? threeJ * oneThird : N * N;
            h = C60 + (antiAliased ? threeJ : J) * factor;

            if ((flags & stage::evenDc) != 0)
                e = smooth (st.evenDcState, J, load (k.evenDcPole)) * D;
        }
        else if (antiAliased)
        {
            h = C60 + ((Pc + N) * N + Pc * Pc) * D * oneThird
                  + (Pc * N * N + N * N * N + Pc * Pc * N + Pc * Pc * Pc) * H * all (0.25f);
        }
        else
        {
            h = C60 + N * N * D + N * N * N * H;
        }
    }
    else
    {
        h = antiAliased ? ((P + C) * C + P * P) * D * oneThird + (P + C) * all (0.5f)
                        : C + D * C * C;
    }

    C.store (st.previousStageInput);
    h.store (st.fetOutput);
    return { h, h - e };
}

// Steps 5-7, FET-stage output to the clipped output stage: no recurrence but the clipper's last
// input.
TARVO_FORCE_INLINE Vec4 outputClipping (ColourStates& st, const PackedCoefficients& k, int32_t flags, ClipTest clipTest,
                                        Vec4 stageOut, Vec4 colourFactor) noexcept
{
    const bool antiAliased = (flags & stage::antiAliasing) != 0;
    const bool laterVoicing = (flags & stage::voicing2) != 0;
    const Vec4 one = all (1.0f);

    // 5-7. Output stage around its bias; the bias's static output is removed exactly. The scale
    // factors are multiplied together first: the samples pass fewer operations (their overlap
    // from sample to sample is what bounds this stage).
    const Vec4 Y = stageOut * (colourFactor * load (k.invHeadroom) * load (k.outputScale)) + load (k.outputBias);
    const Vec4 Yp = load (st.outputClip.previousInput);
    Vec4 o = cubicClip (st.outputClip, Y, antiAliased, clipTest);

    if (antiAliased && laterVoicing)   // half a sample of slope: the anti-aliased form's delay
        o = o + vmax (all (0.0f), one - Y * Y) * ((Y - Yp) * all (0.5f));   // the half is exact either way

    return (o - load (k.biasClip)) * (load (k.outputNorm) * load (k.headroomGain));
}

// Steps 8-9, the clipped output stage to the output level: no recurrence.
TARVO_FORCE_INLINE Vec4 outputLevel (const PackedCoefficients& k, int32_t flags, Vec4 Z, Vec4 outputGain) noexcept
{
    const Vec4 one = all (1.0f);

    // 8. Soft limit towards 1/softLimitK: Z (1 + (K Z)^4)^(-1/4).
    if ((flags & stage::softLimit) != 0)
    {
        const Vec4 kz = load (k.softLimitK) * Z;
        const Vec4 kz2 = kz * kz;
        Z = Z * vsqrt (refinedRsqrt (one + kz2 * kz2));
    }

    // 9. Output level (absolute sample units).
    return Z * (outputGain * load (k.toleranceLevel));
}

// Steps 10-13, output level to the strip's output: short recurrences of their own only.
TARVO_FORCE_INLINE Vec4 outputTail (ColourStates& st, const PackedCoefficients& k, int32_t flags, Vec4 W) noexcept
{
    // 10. Output nonlinearity, held at its turning point.
    if ((flags & stage::outputCubic) != 0)
    {
        const Vec4 turnHi = all (kOutputCubicTurn);
        const Vec4 turnLo = all (-kOutputCubicTurn);
        const Vec4 Wc = vclamp (W, turnLo, turnHi);

        if ((flags & stage::fetCubic) != 0)
        {
            const Vec4 Oc = smooth (st.outputCubicState, W, load (k.outputCubicPole));
            W = Wc - load (k.outputCubic) * (Wc * Wc) * vclamp (Oc, turnLo, turnHi);
        }
        else
        {
            W = Wc - load (k.outputCubic) * (Wc * Wc * Wc);
        }
    }

    // 11-13. Output coupling, low-pass, presence.
    W = W - smooth (st.outputCouplingState, W, load (k.outputCouplingPole));

    if ((flags & stage::lowpass) != 0)
    {
        W = W + (load (st.lowpassState) - W) * load (k.lowpassCoef);
        W.store (st.lowpassState);
    }

    if ((flags & stage::presence) != 0)
    {
        const Vec4 out = load (k.presenceB0) * W + load (st.presenceZ1);
        (load (k.presenceB1) * W - load (k.presenceA1) * out + load (st.presenceZ2)).store (st.presenceZ1);
        (load (k.presenceB2) * W - load (k.presenceA2) * out).store (st.presenceZ2);
        W = out;
    }

    return W;
}

// Steps 5-13, FET-stage output to the strip's output.
TARVO_FORCE_INLINE Vec4 outputStage (ColourStates& st, const PackedCoefficients& k, int32_t flags, ClipTest clipTest,
                                     Vec4 stageOut, Vec4 outputGain, Vec4 colourFactor) noexcept
{
    const Vec4 Z = outputClipping (st, k, flags, clipTest, stageOut, colourFactor);
    return outputTail (st, k, flags, outputLevel (k, flags, Z, outputGain));
}

TARVO_FORCE_INLINE StageResult runChain (ColourStates& st, const PackedCoefficients& k, int32_t flags, ClipTest clipTest,
                                         Vec4 X, Vec4 G, Vec4 outputGain, Vec4 colourFactor) noexcept
{
    const FetResult fet = fetStage (st, k, flags, clipTest, X, G);
    return { outputStage (st, k, flags, clipTest, fet.stageOut, outputGain, colourFactor), fet.fetOutput };
}
} // namespace colour_detail

// One model on both of its lanes with the lane gains in lanes 0 and 1 of gains.
TARVO_FORCE_INLINE void colourStage (UnitModel& m, float& left, float& right, Vec4 gains, float outputGain,
                                     float colourFactor) noexcept
{
    using namespace colour_detail;
    const StageResult r = runChain (m.colour, m.packed, m.stageFlags, ClipTest::joint, Vec4::pair (left, right),
                                    gains, all (outputGain), all (colourFactor));
    m.channel[0].lastFetOutput = r.fetOutput.lane (0);
    m.channel[1].lastFetOutput = r.fetOutput.lane (1);
    left = r.output.lane (0);
    right = r.output.lane (1);
}

TARVO_FORCE_INLINE void colourStage (UnitModel& m, float& left, float& right, float g0, float g1, float outputGain,
                                     float colourFactor) noexcept
{
    colourStage (m, left, right, Vec4::pair (g0, g1), outputGain, colourFactor);
}

TARVO_FORCE_INLINE void colourStagePair (UnitModel& first, float& left, float& right, Vec4 gains,
                                         float outputGainA, float outputGainB, Vec4 factors) noexcept
{
    using namespace colour_detail;
    const StageResult r = runChain (first.colour, first.pairPacked, first.pairStageFlags, ClipTest::perLane,
                                    Vec4::pair (left, right), gains, Vec4::pair (outputGainA, outputGainB), factors);
    first.channel[0].lastFetOutput = r.fetOutput.lane (0);
    first.channel[1].lastFetOutput = r.fetOutput.lane (1);
    left = r.output.lane (0);
    right = r.output.lane (1);
}

TARVO_FORCE_INLINE void colourStagePair (UnitModel& first, float& left, float& right, float gainA, float gainB,
                                         float outputGainA, float outputGainB, float factorA, float factorB) noexcept
{
    colourStagePair (first, left, right, Vec4::pair (gainA, gainB), outputGainA, outputGainB, Vec4::pair (factorA, factorB));
}

TARVO_FORCE_INLINE void colourOnlyStage (UnitModel& m, float& left, float& right, float g0, float g1, float outputGain) noexcept
{
    using namespace colour_detail;
    m.laneGain[0] = g0;
    m.laneGain[1] = g1;

    const float pin = left * left + right * right;
    const float pout = left * left * (g0 * g0) + right * right * (g1 * g1);
    m.inputPower = pin + (m.inputPower - pin) * m.powerCoef;
    m.outputPower = pout + (m.outputPower - pout) * m.powerCoef;

    if (m.controlCounter == 16 && m.inputPower > 1.0e-10f)   // a control tick happened in this sample
        m.averageGain = fastSqrt (m.outputPower / m.inputPower);

    m.averageGainSmoothed = m.averageGain + (m.averageGainSmoothed - m.averageGain) * m.averageCoef;
    colourStage (m, left, right, 1.0f, 1.0f, outputGain, m.averageGainSmoothed);
}
} // namespace tarvo
