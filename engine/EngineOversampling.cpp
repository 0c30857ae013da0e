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

std::unique_ptr<Oversampler> makeOversampler (int index, int maxBlockSize)
{
    auto oversampler = std::make_unique<Oversampler> (2);
    oversampler->clearOversamplingStages();   // the default constructor adds a pass-through stage
    oversampler->setUsingIntegerLatency (true);

    for (int stage = 0; stage < index; ++stage)
    {
        const auto d = stageDesign (stage);
        oversampler->addOversamplingStage (Oversampler::filterHalfBandPolyphaseIIR,
                                           d.upWidth, d.upStopDb, d.downWidth, d.downStopDb);
    }

    oversampler->initProcessing (static_cast<size_t> (std::max (1, maxBlockSize)));
    return oversampler;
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
