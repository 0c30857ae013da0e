#include "engine/Lookahead.h"

#include "engine/FastMath.h"
#include "engine/StaticCurves.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr int32_t kRingMask = Lookahead::kRingSize - 1;
constexpr double kReleaseSeconds = 0.06;
constexpr float kLevelFloorDb = -120.0f;
constexpr float kLevelOffset = 1.0e-9f;   // keeps log2 finite on silence
} // namespace

void Lookahead::prepare (double sampleRate, int maxBlockSize)
{
    if (ring.getNumSamples() != kRingSize)
    {
        ring.setSize (2, kRingSize);
        keyRing.setSize (2, kRingSize);
    }
    ring.clear();
    keyRing.clear();
    grDb.assign ((size_t) std::max (1, maxBlockSize), 0.0f);

    writePos = 0;
    holdCount = 0;
    heldDb = 0.0f;
    release = (float) std::exp (-1.0 / (kReleaseSeconds * sampleRate));
}

void Lookahead::process (float* const* channels, int numCh, int n, const float* const* key,
                         const LookaheadCurve& curve) noexcept
{
    float* const ringData[2] = { ring.getWritePointer (0), ring.getWritePointer (1) };
    float* const keyData[2] = { keyRing.getWritePointer (0), keyRing.getWritePointer (1) };

    for (int i = 0; i < n; ++i)
    {
        const int32_t pos = writePos;
        for (int k = 0; k < 2; ++k)
            keyData[k][pos] = key != nullptr ? key[k][i] : 0.0f;

        if (samples < 1)
        {
            for (int ch = 0; ch < numCh; ++ch)
                ringData[ch][pos] = channels[ch][i];
            writePos = (pos + 1) & kRingMask;
            continue;
        }

        const int32_t delayedPos = (pos - samples) & kRingMask;
        const int32_t aheadPos = (pos - samples + window) & kRingMask;
        float peak = 0.0f;

        for (int ch = 0; ch < numCh; ++ch)
        {
            ringData[ch][pos] = channels[ch][i];
            peak = std::max (peak, std::fabs (ringData[ch][aheadPos]));
            channels[ch][i] = ringData[ch][delayedPos];
        }

        if (key != nullptr)
            peak = std::max (std::fabs (keyData[0][aheadPos]), std::fabs (keyData[1][aheadPos]));

        writePos = (pos + 1) & kRingMask;
        grDb[(size_t) i] = detect (peak, curve);
    }
}

float Lookahead::detect (float peak, const LookaheadCurve& curve) noexcept
{
    const float levelDb = std::max (fastLog2 (peak + kLevelOffset) * kDbPerLog2, kLevelFloorDb);
    const float gr = curve.compresses
                       ? feedForwardGainReductionDb (levelDb, curve.thresholdDb, curve.ratio, curve.kneeDb)
                       : 0.0f;

    if (gr >= heldDb)
    {
        holdCount = window;
        heldDb = gr;
    }
    else if (holdCount > 0)
    {
        --holdCount;
    }
    else
    {
        heldDb = gr + (heldDb - gr) * release;
    }
    return heldDb;
}
} // namespace tarvo
