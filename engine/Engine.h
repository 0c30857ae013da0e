#pragma once

#include <JuceHeader.h>

#include "engine/EngineSettings.h"

#include <cstdint>

namespace tarvo
{
// PASS-THROUGH STAND-IN for the compressor engine. It has the engine's interface (prepare, update,
// process, the reported latency and the rest-state calls the silence sleep uses) so that the
// processor's whole audio road runs, but it does no compression: process only delays the signal
// by latencySamples, the way the real engine's lookahead and oversampling delay it. Latency = the
// catch lookahead (2 ms when catch is on and tracking off) + extraLatencySamples. With the external
// side chain listened to it outputs the side chain, as the real engine outputs its detector signal.
// Audio thread only.
class Engine
{
public:
    Engine() = default;

    void prepare (double sampleRate, int maxBlockSize, const EngineSettings&);
    void update (const EngineSettings&, bool nonRealtime);

    // Processes numChannels channels of the block in place; returns the unit-1 gain reduction in dB.
    float process (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>* sidechain);

    // Latency to report to the host, host-rate samples; valid after every update.
    int32_t getLatencySamples() const noexcept { return latencySamples; }

    // Sleep support: snapshot of the moving state, the test that nothing moved since, and the
    // bookkeeping of a skipped (silent) block.
    void captureRestState();
    bool isAtRest() const;
    bool isSettled() const { return true; }
    void skipBlock (int numSamples);
    void flushAllTinyStates() {}

    double sampleRate = 48000.0;
    int32_t maxBlockSize = 512;
    EngineSettings settings;
    bool nonRealtime = false;
    int32_t oversamplingIndex = -1;
    int32_t latencySamples = 0; // reported to the host, base-rate samples

    int32_t extraLatencySamples = 0; // stand-in only: added to the lookahead, for exercising latency

private:
    static constexpr int delayLength = 32768; // power of two, longer than any latency we report
    juce::AudioBuffer<float> delayRing;       // 2 channels, allocated in prepare
    int delayWritePos = 0;
    int32_t restLatency = -1;

    JUCE_DECLARE_NON_COPYABLE (Engine)
};
} // namespace tarvo
