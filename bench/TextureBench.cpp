// The texture renderers on a cache miss (what the first paint of a knob or a scale change costs)
// and a cache hit (what every later paint costs).
#include "ui/ImageCache.h"
#include "ui/KnobTexture.h"
#include "ui/ProceduralMaps.h"

#include <benchmark/benchmark.h>

namespace
{
using namespace tarvo::ui;

// Arguments: knob radius in logical pixels, pixel scale in quarters.
void BM_KnobTextureMiss (benchmark::State& state)
{
    const auto look = makeKnobLook (120.0f, 300.0f, (float) state.range (0), 1, 0);
    const auto scale = (float) state.range (1) / 4.0f;
    for (auto _ : state)
    {
        clearImageCache();
        benchmark::DoNotOptimize (renderKnobTexture (look, scale));
    }
    clearImageCache();
}
BENCHMARK (BM_KnobTextureMiss)->Args ({ 23, 4 })->Args ({ 23, 8 })->Args ({ 30, 8 })->Unit (benchmark::kMillisecond);

void BM_KnobTextureHit (benchmark::State& state)
{
    const auto look = makeKnobLook (120.0f, 300.0f, 23.0f, 1, 0);
    renderKnobTexture (look, 2.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize (renderKnobTexture (look, 2.0f));
    clearImageCache();
}
BENCHMARK (BM_KnobTextureHit);

void BM_GrainImage (benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (makeGrainImage());
}
BENCHMARK (BM_GrainImage)->Unit (benchmark::kMicrosecond);

void BM_NoiseMap90x110 (benchmark::State& state)
{
    for (auto _ : state)
    {
        std::int64_t seed = 4242;
        benchmark::DoNotOptimize (makeNoiseMap (seed, 90, 110, 0.16f));
    }
}
BENCHMARK (BM_NoiseMap90x110)->Unit (benchmark::kMicrosecond);
} // namespace
