// UnitModel: construction and housekeeping (rate, reset, sleep support, state comparison).

#include "engine/UnitModel.h"

#include "engine/EraTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace tarvo
{
namespace
{
// Rate in force until setSampleRate runs, and its fallback for a NaN or infinite rate.
constexpr double kDefaultRunningRate = 96000.0;
// Strips run at the host rate times the oversampling factor: 8 kHz up to 768 kHz x 8.
constexpr double kLowestRunningRate = 8000.0;
constexpr double kHighestRunningRate = 768000.0 * 8.0;

void zeroIfBelow (float& value, float floor) noexcept
{
    if (std::fabs (value) < floor)
        value = 0.0f;
}

// Flushes lanes 0 and 1, the two a model works on; lanes 2 and 3 are left untouched.
void zeroLowLanesIfBelow (Float4& state, float floor) noexcept
{
    zeroIfBelow (state.v[0], floor);
    zeroIfBelow (state.v[1], floor);
}
} // namespace

UnitModel::UnitModel() noexcept
{
    // Every byte defined, padding included: strips are compared byte for byte. Values not set
    // below start at zero; the packed coefficients wait for setSampleRate and update.
    std::memset (static_cast<void*> (this), 0, sizeof (*this));

    pairVersionOwn = pairVersionPartner = -1;
    sampleRate = kDefaultRunningRate;
    storeSettings (UnitSettings {});
    // Until update runs, the ratio row is the single 4:1 button (mask 1) and the era row is era
    // 1's.
    ratioRow = kRatioTable[1];
    std::copy (std::begin (kEraTable[1]), std::end (kEraTable[1]), std::begin (eraRow));

    currentThresholdDb = -24.0f;
    headroomGain = 0.125f;
    invHeadroom = 8.0f;
    // transformerIn = drive / b = 0.1 / 0.125 = 0.8 and transformerOut = b / drive = 1.25,
    // consistent with headroomGain 0.125 and its reciprocal invHeadroom 8.
    transformerDrive = 0.1f;
    transformerIn = 0.8f;
    transformerOut = 1.25f;
    firstUpdate = true;
    compressing = true;
    antiAliasing = true;
    fetClamp = 2.0f;
    toleranceGain[0] = toleranceGain[1] = toleranceLevel[0] = toleranceLevel[1] = 1.0f;

    for (auto& c : channel)
    {
        c.outputScale = 1.0f;
        c.outputNorm = 1.0f;
        c.b0 = 1.0f;
    }

    for (auto& k : keyFilter)
        k.lowGain = k.highGain = 1.0f;

    reset();   // the unity gains and corrections
}

void UnitModel::setSampleRate (double rate) noexcept
{
    // Example: 44.1 kHz at x4 runs at 176.4 kHz, inside 8 kHz..6.144 MHz; a larger rate is
    // clamped, not rejected. reset follows the redesign so that no state from the old rate
    // survives.
    sampleRate = std::isfinite (rate) ? std::clamp (rate, kLowestRunningRate, kHighestRunningRate)
                                      : kDefaultRunningRate;
    designCoefficients();
    reset();
}

void UnitModel::reset() noexcept
{
    clearGainState();

    for (int i = 0; i < 2; ++i)
    {
        peak[i] = peakAverage[i] = punchRelief[i] = 0.0f;
        peakHoldCount[i] = 0;
        laneGain[i] = 1.0f;
    }

    inputPower = outputPower = 0.0f;
    averageGain = averageGainSmoothed = 1.0f;

    snapRamps();

    for (auto& k : keyFilter)
        k.reset();

    // Zeroed bytewise, padding included, so sameState's memcmp stays meaningful; the output
    // clipper is then seeded from each channel's output bias.
    std::memset (static_cast<void*> (&colour), 0, sizeof (colour));
    colour.outputClip.setTo (channel[0].outputBias, channel[1].outputBias);
}

void UnitModel::clearGainState() noexcept
{
    for (int i = 0; i < 2; ++i)
    {
        laneGrDb[i] = stageA[i] = stageB[i] = grAverageDb[i] = overshootAverage[i] = 0.0f;
        holdCount[i] = idleCount[i] = attackDelayCount[i] = 0;
        linkCorrection[i] = overshootCorrection[i] = 1.0f;
    }
}

void UnitModel::setAntiAliasing (bool shouldAntiAlias) noexcept
{
    // Returns early when nothing changed, so repeated calls do not repack.
    if (antiAliasing == shouldAntiAlias)
        return;

    antiAliasing = shouldAntiAlias;
    packCoefficients();
}

void UnitModel::skipSamples (int n) noexcept
{
    // A counter of 0, as at construction, counts as 1, which makes the tick due on the next
    // sample.
    int c = std::max (controlCounter, 1) - n;

    // Wraps into 1..16 as if ticks had fallen every 16 samples: counter 5 and n = 40 give c = -35,
    // then ((-36 % 16 + 16) % 16) + 1 = 13.
    if (c <= 0)
        c = (((c - 1) % kControlInterval + kControlInterval) % kControlInterval) + 1;

    controlCounter = c;

    // Idle counts advance only while the model compresses or runs colour-only; a negative n adds
    // nothing.
    if (compressing || colourOnlyMode)
    {
        // Saturating: only "longer than the idle threshold" matters, and sleep can last for days.
        for (auto& count : idleCount)
            count = static_cast<int32_t> (std::min<int64_t> (static_cast<int64_t> (count) + std::max (n, 0), kMaxIdleCount));
    }
}

void UnitModel::flushTinyStates (float threshold) noexcept
{
    for (int i = 0; i < 2; ++i)
    {
        // Gain-reduction states use fixed floors (1e-4 dB, or 0.01 dB for the average);
        // signal-level states use the caller's threshold.
        zeroIfBelow (laneGrDb[i], 1.0e-4f);
        zeroIfBelow (stageA[i], 1.0e-4f);
        zeroIfBelow (stageB[i], 1.0e-4f);
        zeroIfBelow (overshootAverage[i], 1.0e-4f);
        zeroIfBelow (grAverageDb[i], 0.01f);
        zeroIfBelow (peak[i], threshold);
        zeroIfBelow (peakAverage[i], threshold);
        zeroIfBelow (listen[i], threshold);
        zeroIfBelow (punchRelief[i], threshold);
    }

    zeroIfBelow (inputPower, 1.0e-10f);
    zeroIfBelow (outputPower, 1.0e-10f);

    for (auto& k : keyFilter)
        k.flushTiny (threshold);

    // Covers all twelve Float4 colour states plus both clippers' previous input and
    // antiderivative.
    for (Float4* s : { &colour.inputCouplingState, &colour.splitState, &colour.outputCouplingState,
                       &colour.lowpassState, &colour.lowFetState, &colour.previousStageInput,
                       &colour.presenceZ1, &colour.presenceZ2, &colour.fetCubicState,
                       &colour.outputCubicState, &colour.evenDcState, &colour.fetOutput,
                       &colour.transformerClip.previousInput, &colour.transformerClip.previousAntiderivative,
                       &colour.outputClip.previousInput, &colour.outputClip.previousAntiderivative })
        zeroLowLanesIfBelow (*s, threshold);
}

bool UnitModel::sameState (const UnitModel& a, const UnitModel& b) noexcept
{
    // The counters that skipSamples advances while the engine sleeps are left out.
    const auto withoutSkipCounters = [] (const UnitModel& m)
    {
        // The counters are zeroed in copies, so the originals keep theirs, and two models that
        // differ only in time slept compare equal.
        UnitModel copy = m;
        copy.controlCounter = 0;
        copy.idleCount[0] = copy.idleCount[1] = 0;
        return copy;
    };

    const UnitModel ca = withoutSkipCounters (a);
    const UnitModel cb = withoutSkipCounters (b);
    // The comparison is bytewise, so -0 and +0 differ and NaNs with the same bits match, unlike
    // with ==.
    return std::memcmp (static_cast<const void*> (&ca), static_cast<const void*> (&cb), sizeof (UnitModel)) == 0;
}
} // namespace tarvo
