// Engine: the measurement taps of the automatic level set on the audio thread.

#include "engine/Engine.h"

namespace tarvo
{
void Engine::clearCancelledMeasurements() noexcept
{
    if (! autoSetCancelled.exchange (false))
        return;
    // A cancel drops whatever was running; nothing is reported.
    autoHeadroomRequested = false;
    autoHeadroomRunning = false;
    autoHeadroomReady = false;
    autoGainRequested = false;
    autoGainRunning = false;
    autoGainReady = false;
}

// Per sub-block, on inputCopy before the input gain: the loudness comparison's input side.
void Engine::startAutoGainAndTapInput (int, int) noexcept {}

// Per sub-block, on inputCopy before the input gain: the input level for the headroom setting.
void Engine::tapInputLevel (int, int) noexcept {}

// Per block, on the finished output: the loudness comparison's output side and its result.
void Engine::finishAutoGain (const juce::AudioBuffer<float>&, int, int) noexcept {}
} // namespace tarvo
