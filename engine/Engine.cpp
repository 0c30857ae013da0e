#include "engine/Engine.h"

#include <cmath>

namespace tarvo
{
namespace
{
constexpr double lookaheadSeconds = 0.002; // the catch lookahead is a fixed 2 ms delay
}

void Engine::prepare (double newSampleRate, int newMaxBlockSize, const EngineSettings& snapshot)
{
    sampleRate = newSampleRate;
    maxBlockSize = std::max (1, newMaxBlockSize);
    if (delayRing.getNumSamples() != delayLength)
        delayRing.setSize (2, delayLength);
    delayRing.clear();
    delayWritePos = 0;
    oversamplingIndex = -1;
    update (snapshot, nonRealtime);
}

void Engine::update (const EngineSettings& snapshot, bool isNonRealtime)
{
    settings = snapshot;
    nonRealtime = isNonRealtime;
    oversamplingIndex = 0;

    const bool lookahead = settings.catchMs > 0.0f && ! settings.tracking;
    const auto lookaheadSamples = lookahead ? static_cast<int32_t> (std::lrint (lookaheadSeconds * sampleRate)) : 0;
    latencySamples = juce::jlimit (0, delayLength - 1, lookaheadSamples + std::max (0, extraLatencySamples));
}

float Engine::process (juce::AudioBuffer<float>& buffer, int numChannels, const juce::AudioBuffer<float>* sidechain)
{
    const auto n = buffer.getNumSamples();
    const auto channels = std::min ({ numChannels, buffer.getNumChannels(), 2 });
    const bool listen = settings.externalSidechain && settings.sidechainListen && sidechain != nullptr
                     && sidechain->getNumChannels() > 0;

    for (int ch = 0; ch < channels; ++ch)
    {
        if (listen)
            buffer.copyFrom (ch, 0, *sidechain, std::min (ch, sidechain->getNumChannels() - 1), 0, n);

        if (delayRing.getNumSamples() == 0)
            continue; // not prepared: no delay line yet

        auto* x = buffer.getWritePointer (ch);
        auto* ring = delayRing.getWritePointer (ch);
        auto w = delayWritePos;
        for (int i = 0; i < n; ++i)
        {
            ring[w] = x[i];
            x[i] = ring[(w - latencySamples) & (delayLength - 1)];
            w = (w + 1) & (delayLength - 1);
        }
    }
    delayWritePos = (delayWritePos + n) & (delayLength - 1);
    return 0.0f;
}

void Engine::captureRestState() { restLatency = latencySamples; }

bool Engine::isAtRest() const { return restLatency == latencySamples; }

void Engine::skipBlock (int numSamples)
{
    delayWritePos = (delayWritePos + std::max (0, numSamples)) & (delayLength - 1);
}
} // namespace tarvo
