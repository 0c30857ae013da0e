// Engine: the measurements of the automatic level set. The message thread raises and cancels
// requests and takes results; the audio thread measures inside process. Flags and results are
// atomics; a result is stored before its ready flag, so a reader that sees ready sees the value.

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr float kSilenceDb = -100.0f;
constexpr double kSilentEnergy = 1.0e-12;
constexpr float kLargestAutoGainDb = 18.0f;

double sumOfSquares (const juce::AudioBuffer<float>& buffer, int numCh, int n) noexcept
{
    double sum = 0.0;
    for (int ch = 0; ch < numCh; ++ch)
    {
        const float* x = buffer.getReadPointer (ch);
        for (int i = 0; i < n; ++i)
            sum += (double) x[i] * (double) x[i];
    }
    return sum;
}

// Takes a request for the audio thread. Running goes up before the request comes down, so a
// reader of isMeasuring never sees neither; a request withdrawn in between leaves running as it was.
bool claimRequest (std::atomic<bool>& requested, std::atomic<bool>& running) noexcept
{
    if (! requested.load())
        return false;
    const bool wasRunning = running.exchange (true);
    if (requested.exchange (false))
        return true;
    running = wasRunning;
    return false;
}

// Hands a result to the message thread: value and generation first, then ready, and only then
// running comes down (isMeasuring stays true until the result is taken).
void publish (std::atomic<float>& value, float v, std::atomic<uint32_t>& generation, uint32_t g,
              std::atomic<bool>& ready, std::atomic<bool>& running) noexcept
{
    value = v;
    generation = g;
    ready = true;
    running = false;
}

bool take (std::atomic<bool>& ready, const std::atomic<uint32_t>& resultGeneration,
           const std::atomic<uint32_t>& currentGeneration, const std::atomic<float>& value, float& out) noexcept
{
    if (! ready.exchange (false))
        return false;
    if (resultGeneration.load() != currentGeneration.load())
        return false;   // left by a cancelled or superseded set
    out = value.load();
    return true;
}
} // namespace

//==================================================================================================
// Message thread

void Engine::requestHeadroomMeasurement() noexcept
{
    // A new set starts from nothing: a loudness request or result of an earlier set is dropped.
    autoGainRequested = false;
    autoHeadroomReady = false;
    autoGainReady = false;
    headroomRequestGeneration = measurementGeneration.fetch_add (1) + 1;
    autoSetCancelled = false;
    autoHeadroomRequested = true;
}

void Engine::requestAutoGainMeasurement() noexcept
{
    autoGainRequestGeneration = measurementGeneration.load();
    autoGainRequested = true;
}

void Engine::cancelMeasurements() noexcept
{
    autoHeadroomRequested = false;
    autoGainRequested = false;
    autoHeadroomReady = false;
    autoGainReady = false;
    measurementGeneration.fetch_add (1);
    autoSetCancelled = true;
}

bool Engine::takeHeadroomResult (float& levelDb) noexcept
{
    return take (autoHeadroomReady, headroomResultGeneration, measurementGeneration, measuredInputDb, levelDb);
}

bool Engine::takeAutoGainResult (float& offsetDb) noexcept
{
    return take (autoGainReady, autoGainResultGeneration, measurementGeneration, autoGainOffsetDb, offsetDb);
}

bool Engine::isMeasuring() const noexcept
{
    if (autoSetCancelled.load())
        return false;
    return autoHeadroomRunning.load() || autoHeadroomRequested.load() || autoHeadroomReady.load()
        || autoGainRunning.load() || autoGainRequested.load() || autoGainReady.load();
}

//==================================================================================================
// Audio thread

// At the start of every block.
void Engine::dropCancelledMeasurements() noexcept
{
    // The request flags are the message thread's: its cancel has cleared them already, and a
    // request raised since belongs to a new set and must survive.
    if (autoSetCancelled.exchange (false))
    {
        autoHeadroomRunning = false;
        autoHeadroomReady = false;
        autoGainRunning = false;
        autoGainReady = false;
    }

    // A cancel and a new request between two blocks leave no cancel flag behind; the generation
    // still tells that the runs in progress belong to the old set.
    const uint32_t generation = measurementGeneration.load();
    if (autoHeadroomRunning.load() && headroomRunGeneration != generation)
        autoHeadroomRunning = false;
    if (autoGainRunning.load() && autoGainRunGeneration != generation)
        autoGainRunning = false;
}

// Per sub-block, on inputCopy before the input gain: the input side of the loudness comparison.
void Engine::startAutoGainAndTapInput (int numCh, int n) noexcept
{
    if (claimRequest (autoGainRequested, autoGainRunning))
    {
        autoGainRunGeneration = autoGainRequestGeneration.load();
        agInputEnergy = agOutputEnergy = 0.0;
        agSampleCount = 0;
    }

    // The count moves at the end of the block, so input and output sums cover the same blocks.
    if (autoGainRunning.load() && agSampleCount >= agSettleSamples)
        agInputEnergy += sumOfSquares (inputCopy, numCh, n);
}

// Per sub-block, on inputCopy before the input gain: three seconds of every channel.
void Engine::tapInputLevel (int numCh, int n) noexcept
{
    if (claimRequest (autoHeadroomRequested, autoHeadroomRunning))
    {
        headroomRunGeneration = headroomRequestGeneration.load();
        headroomEnergy = 0.0;
        headroomCount = 0;
    }

    if (! autoHeadroomRunning.load())
        return;

    headroomEnergy += sumOfSquares (inputCopy, numCh, n);
    headroomCount += (int64_t) numCh * n;
    if (headroomCount < (int64_t) numCh * headroomSamples)
        return;

    // Reported as the peak of a sine with that RMS.
    const double rms = std::sqrt (headroomEnergy / (double) std::max<int64_t> (headroomCount, 1));
    const float level = (float) rms * juce::MathConstants<float>::sqrt2;
    const float levelDb = level > 0.0f ? std::max (20.0f * std::log10 (level), kSilenceDb) : kSilenceDb;
    publish (measuredInputDb, levelDb, headroomResultGeneration, headroomRunGeneration,
             autoHeadroomReady, autoHeadroomRunning);
}

// Per block, on the finished output: the output side of the loudness comparison and its result.
void Engine::finishAutoGain (const juce::AudioBuffer<float>& buffer, int numCh, int n) noexcept
{
    if (! autoGainRunning.load())
        return;

    if (agSampleCount >= agSettleSamples)
        agOutputEnergy += sumOfSquares (buffer, numCh, n);
    agSampleCount += n;
    if (agSampleCount < agWindowSamples + agSettleSamples)
        return;

    // The gain that makes the output as loud (by energy) as the input; 0 when either is silent.
    const bool bothHeard = agInputEnergy > kSilentEnergy && agOutputEnergy > kSilentEnergy;
    const float offsetDb = bothHeard ? (float) (10.0 * std::log10 (agInputEnergy / agOutputEnergy)) : 0.0f;
    publish (autoGainOffsetDb, std::clamp (offsetDb, -kLargestAutoGainDb, kLargestAutoGainDb),
             autoGainResultGeneration, autoGainRunGeneration, autoGainReady, autoGainRunning);
}
} // namespace tarvo
