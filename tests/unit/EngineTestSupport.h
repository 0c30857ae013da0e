/*
 * Helpers for engine unit tests: seeded noise and sine build mono signals, Stereo pairs two
 * channels, and EngineRunner pushes a Stereo through an Engine block by block. It calls update
 * before every process call and keeps each block's returned gain reduction. rms, toDb and
 * lagOfBestMatch then measure the captured output, for example the level over a window or the
 * delay between input and output. Everything runs at kEngineTestRate unless a caller passes
 * another rate.
 */
#pragma once

#include "engine/Engine.h"
#include "tests/unit/TestLevelSettings.h"

#include <JuceHeader.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::testing
{
// Default rate for sine's rate argument and for EngineRunner's constructor.
inline constexpr double kEngineTestRate = 48000.0;

// A snapshot that keeps the strips near-linear: one ratio button, quiet drive.
inline EngineSettings gentleSettings()
{
    // Only input gain and the oversampling field are overridden; every other field keeps its
    // test-level value.
    EngineSettings s = settingsAtTestLevels();
    s.inputDb = 0.0f;
    s.oversampling = 0;
    return s;
}

// Deterministic test material.
inline std::vector<float> noise (int n, float level, int seed)
{
    // Seeding with the caller's seed means the same n, level and seed give the same samples on
    // every run.
    juce::Random random (seed);
    std::vector<float> out ((size_t) n);
    for (auto& x : out)
        x = level * (2.0f * random.nextFloat() - 1.0f);
    return out;
}

inline std::vector<float> sine (int n, float level, double hz, double rate = kEngineTestRate, double phase = 0.0)
{
    std::vector<float> out ((size_t) n);
    // The phase is computed from the sample index rather than accumulated, so it cannot drift. At
    // 1000 Hz and 48000 Hz one cycle is 48 samples.
    for (int i = 0; i < n; ++i)
        out[(size_t) i] = level * (float) std::sin (phase + 2.0 * juce::MathConstants<double>::pi * hz * i / rate);
    return out;
}

// size() reads only the left channel, so the right channel must be at least as long.
struct Stereo
{
    std::vector<float> left, right;
    int size() const { return (int) left.size(); }
};

inline Stereo stereo (std::vector<float> left, std::vector<float> right) { return { std::move (left), std::move (right) }; }
// Copies x into both channels.
inline Stereo dualMono (const std::vector<float>& x) { return { x, x }; }

// Drives an engine the way the processor does: update before every host block, then process.
// The optional hook may change the snapshot before the block that starts at a given sample.
struct EngineRunner
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    EngineSettings settings;
    bool offline = false;
    // When this is 1, run copies back only the left channel, and out.right keeps the input's right
    // samples.
    int numChannels = 2;
    // Gets one entry per processed block and is never cleared, so repeated run calls keep
    // appending.
    std::vector<float> gainReductions;

    // prepare runs before the first update. update gets the same offline flag here and in run.
    EngineRunner (const EngineSettings& s, int maxBlock = 512, double rate = kEngineTestRate, bool nonRealtime = false)
        : settings (s), offline (nonRealtime)
    {
        engine->nonRealtime = nonRealtime;
        engine->prepare (rate, maxBlock, settings);
        engine->update (settings, offline);
    }

    // Splits in into blocks of blockSize with a shorter last block, for example 1000 samples at
    // 512 gives blocks of 512 and 488. Edits made by the hook stay in settings for all later
    // blocks.
    Stereo run (const Stereo& in, int blockSize, const Stereo* sidechain = nullptr,
                const std::function<void (int, EngineSettings&)>& beforeBlock = {})
    {
        Stereo out = in;
        for (int start = 0; start < in.size(); start += blockSize)
        {
            const int n = std::min (blockSize, in.size() - start);
            if (beforeBlock)
                beforeBlock (start, settings);
            // Runs before every block, even when no hook changed the snapshot.
            engine->update (settings, offline);

            juce::AudioBuffer<float> buffer (numChannels, n);
            buffer.copyFrom (0, 0, in.left.data() + start, n);
            if (numChannels > 1)
                buffer.copyFrom (1, 0, in.right.data() + start, n);

            // key stays empty without a sidechain. When there is one, both of its channels are
            // filled whatever numChannels is, and the sidechain must be at least in.size() long.
            juce::AudioBuffer<float> key;
            if (sidechain != nullptr)
            {
                key.setSize (2, n);
                key.copyFrom (0, 0, sidechain->left.data() + start, n);
                key.copyFrom (1, 0, sidechain->right.data() + start, n);
            }

            gainReductions.push_back (engine->process (buffer, numChannels, sidechain != nullptr ? &key : nullptr));
            std::copy (buffer.getReadPointer (0), buffer.getReadPointer (0) + n, out.left.begin() + start);
            if (numChannels > 1)
                std::copy (buffer.getReadPointer (1), buffer.getReadPointer (1) + n, out.right.begin() + start);
        }
        return out;
    }
};

// RMS over the range [from, to), where a negative to means the end. max(1, …) makes an empty
// window return 0 instead of dividing by zero.
inline double rms (const std::vector<float>& x, int from = 0, int to = -1)
{
    if (to < 0)
        to = (int) x.size();
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += (double) x[(size_t) i] * x[(size_t) i];
    return std::sqrt (sum / std::max (1, to - from));
}

// Gain is floored at 1e-12, so silence reads -240 dB rather than -infinity.
inline double toDb (double gain) { return 20.0 * std::log10 (std::max (gain, 1.0e-12)); }

// The lag (0..maxLag) at which the output best matches the input.
inline int lagOfBestMatch (const std::vector<float>& in, const std::vector<float>& out, int maxLag, int from)
{
    // For each lag the code sums in[i]*out[i+lag], and the largest absolute sum wins, so an
    // inverted output also counts as a match. Starting at -1 means lag 0 is always taken first,
    // and the strict > keeps the smallest lag on ties. Larger lags sum fewer terms.
    int best = 0;
    double bestValue = -1.0;
    for (int lag = 0; lag <= maxLag; ++lag)
    {
        double sum = 0.0;
        for (int i = from; i + lag < (int) out.size(); ++i)
            sum += (double) in[(size_t) i] * out[(size_t) (i + lag)];
        if (std::abs (sum) > bestValue)
        {
            bestValue = std::abs (sum);
            best = lag;
        }
    }
    return best;
}
} // namespace tarvo::testing
