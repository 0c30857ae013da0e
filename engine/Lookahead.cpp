#include "engine/Lookahead.h"

#include "engine/FastMath.h"
#include "engine/StaticCurves.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // A run at a time: no ring position wraps inside a run, and a run is never longer than the
    // ring room past the delay, so writing it first cannot overwrite a sample it still reads.
    for (int done = 0; done < n;)
    {
        int length = std::min (n - done, kRingSize - writePos);
        if (isActive())
            length = std::min ({ length, kRingSize - samples, kRingSize - ((writePos - samples) & kRingMask),
                                 kRingSize - ((writePos - samples + window) & kRingMask) });
        record (channels, numCh, key, done, length);
        if (isActive())
            readDelayed (channels, numCh, key != nullptr, done, length);
        writePos = (writePos + length) & kRingMask;
        done += length;
    }

    if (isActive())
        detectRun (n, curve);
}

// Writes a run of the main signal and the key (silence without one) at writePos.
void Lookahead::record (const float* const* channels, int numCh, const float* const* key, int start, int length) noexcept
{
    for (int ch = 0; ch < numCh; ++ch)
        std::copy (channels[ch] + start, channels[ch] + start + length, ring.getWritePointer (ch, writePos));
    for (int k = 0; k < 2; ++k)
    {
        float* keyData = keyRing.getWritePointer (k, writePos);
        if (key != nullptr)
            std::copy (key[k] + start, key[k] + start + length, keyData);
        else
            std::fill (keyData, keyData + length, 0.0f);
    }
}

// Replaces a run of the signal by the delayed one and leaves the peak the detector sees a window
// ahead of it in grDb, for detectRun.
void Lookahead::readDelayed (float* const* channels, int numCh, bool keyed, int start, int length) noexcept
{
    const int delayedPos = (writePos - samples) & kRingMask;
    const int aheadPos = (writePos - samples + window) & kRingMask;
    float* peaks = grDb.data() + start;
    std::fill (peaks, peaks + length, 0.0f);

    for (int ch = 0; ch < numCh; ++ch)
    {
        const float* delayed = ring.getReadPointer (ch, delayedPos);
        const float* ahead = ring.getReadPointer (ch, aheadPos);
        std::copy (delayed, delayed + length, channels[ch] + start);
        if (! keyed)
            for (int i = 0; i < length; ++i)
                peaks[i] = std::max (peaks[i], std::fabs (ahead[i]));
    }

    if (keyed)
    {
        const float* first = keyRing.getReadPointer (0, aheadPos);
        const float* second = keyRing.getReadPointer (1, aheadPos);
        for (int i = 0; i < length; ++i)
            peaks[i] = std::max (std::fabs (first[i]), std::fabs (second[i]));
    }
}

// Turns the peaks in grDb[0..n) into the held gain reduction: the curve four samples at a time,
// then the hold and release, which depend on the sample before.
void Lookahead::detectRun (int n, const LookaheadCurve& curve) noexcept
{
    float* values = grDb.data();
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Float4 four;
        std::memcpy (four.v, values + i, sizeof (four.v));
        reductionOf (Vec4::load (four), curve).store (four);
        for (int k = 0; k < 4; ++k)
            values[i + k] = hold (four.v[k]);
    }
    for (; i < n; ++i)
    {
        Float4 one { { values[i], 0.0f, 0.0f, 0.0f } };
        reductionOf (Vec4::load (one), curve).store (one);
        values[i] = hold (one.v[0]);
    }
}

// The curve's gain reduction for four peak levels, lane by lane as the scalar curve computes it.
Vec4 Lookahead::reductionOf (Vec4 peak, const LookaheadCurve& curve) noexcept
{
    if (! curve.compresses)
        return Vec4::broadcast (0.0f);
    const Vec4 levelDb = stdMax (fastLog2 (peak + Vec4::broadcast (kLevelOffset)) * Vec4::broadcast (kDbPerLog2),
                                 Vec4::broadcast (kLevelFloorDb));
    return gainReductionDb (levelDb, curve.thresholdDb, Vec4::broadcast (curve.ratio), curve.kneeDb, true);
}

float Lookahead::hold (float gr) noexcept
{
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
