#include "engine/EngineOversampling.h"

#include <algorithm>
#include <cmath>

namespace tarvo
{
namespace
{
constexpr double kLookaheadSeconds = 0.002;   // the catch delay is always 2 ms

// Half-band stage design: the stage next to the host rate is the steepest; later stages only have
// to clear the images of the earlier ones.
struct StageDesign
{
    float upWidth, upStopDb, downWidth, downStopDb;
};

StageDesign stageDesign (int stage) noexcept
{
    const bool first = stage == 0;
    return { first ? 0.06f : 0.12f, -70.0f + 8.0f * (float) stage,
             first ? 0.075f : 0.15f, -60.0f + 8.0f * (float) stage };
}

int32_t clampIndex (int32_t value, int32_t lowest, int32_t highest) noexcept
{
    return std::clamp (value, lowest, highest);
}
} // namespace

Oversampler::Oversampler (int index, int maxBlockSize)
{
    chain.clearOversamplingStages();   // the default constructor adds a pass-through stage
    chain.setUsingIntegerLatency (false);

    for (int stage = 0; stage < index; ++stage)
    {
        const auto d = stageDesign (stage);
        chain.addOversamplingStage (juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                    d.upWidth, d.upStopDb, d.downWidth, d.downStopDb);
    }

    chain.initProcessing (static_cast<size_t> (std::max (1, maxBlockSize)));
    setFractionalDelay();
    reset();
}

// The delay and allpass coefficient exactly as JUCE derives them for its integer latency: the
// delay that completes the chain's latency to a whole sample, kept at or above 0.618 samples
// (the Thiran allpass's stable range).
void Oversampler::setFractionalDelay() noexcept
{
    const float latency = chain.getLatencyInSamples();
    fractionalDelay = 1.0f - (latency - std::floor (latency));
    if (fractionalDelay == 1.0f)
        fractionalDelay = 0.0f;
    else if (fractionalDelay < 0.618f)
        fractionalDelay += 1.0f;

    delayInt = static_cast<int32_t> (std::floor (fractionalDelay));
    delayFrac = fractionalDelay - (float) delayInt;
    if (delayFrac < 0.618f && delayInt >= 1)
    {
        delayFrac++;
        delayInt--;
    }
    alpha = (1.0f - delayFrac) / (1.0f + delayFrac);
}

juce::dsp::AudioBlock<float> Oversampler::processSamplesUp (const juce::dsp::AudioBlock<const float>& input) noexcept
{
    return chain.processSamplesUp (input);
}

void Oversampler::processSamplesDown (juce::dsp::AudioBlock<float>& output) noexcept
{
    chain.processSamplesDown (output);
    if (fractionalDelay <= 0.0f)
        return;   // the chain's latency is whole already

    const auto numChannels = std::min<size_t> (output.getNumChannels(), 2);
    const auto n = output.getNumSamples();
    for (size_t ch = 0; ch < numChannels; ++ch)
    {
        float* x = output.getChannelPointer (ch);
        float previous = history[ch][0], beforePrevious = history[ch][1], y = lastOutput[ch];
        for (size_t i = 0; i < n; ++i)
        {
            const float current = x[i];
            const float newer = delayInt == 0 ? current : previous;
            const float older = delayInt == 0 ? previous : beforePrevious;
            y = older + alpha * (newer - y);
            beforePrevious = previous;
            previous = current;
            x[i] = y;
        }
        history[ch][0] = previous;
        history[ch][1] = beforePrevious;
        lastOutput[ch] = y;
    }
}

void Oversampler::reset() noexcept
{
    chain.reset();
    for (int ch = 0; ch < 2; ++ch)
        history[ch][0] = history[ch][1] = lastOutput[ch] = 0.0f;
}

std::unique_ptr<Oversampler> makeOversampler (int index, int maxBlockSize)
{
    return std::make_unique<Oversampler> (index, maxBlockSize);
}

int32_t oversamplerLatency (const Oversampler* oversampler) noexcept
{
    if (oversampler == nullptr)
        return 0;
    return static_cast<int32_t> (std::lrint (oversampler->getLatencyInSamples()));
}

OversamplingChoice chooseOversampling (const EngineSettings& s, bool nonRealtime, double sampleRate,
                                       const OversamplingLatencies& latencies) noexcept
{
    OversamplingChoice c;
    if (s.tracking)
        return c;   // tracking: no oversampling, no lookahead, no latency at all

    const int32_t live = clampIndex (s.oversampling, 0, 2);
    const bool renderHasOwn = s.renderOversampling > 0;
    const int32_t render = renderHasOwn ? clampIndex (s.renderOversampling, 1, 3) : live;

    if (s.catchMs > 0.0f)
    {
        c.lookahead = static_cast<int32_t> (std::lrint (kLookaheadSeconds * sampleRate));
        const auto window = static_cast<int32_t> (std::lrint (s.catchMs * 0.001 * sampleRate));
        c.lookaheadWindow = window < 1 ? 1 : std::min (window, c.lookahead);
    }

    c.index = nonRealtime && renderHasOwn ? render : live;

    const int32_t longest = std::max (latencies[(size_t) live], latencies[(size_t) render]);
    c.latency = c.lookahead + longest;
    c.padDelay = std::clamp (longest - latencies[(size_t) c.index], 0, kPadRingSize - 1);
    return c;
}
} // namespace tarvo
