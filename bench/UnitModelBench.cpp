// Throughput of one unit model strip, in samples (both lanes) per second.

#include "engine/UnitModel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
using tarvo::UnitModel;
using tarvo::UnitSettings;

constexpr double kRate = 96000.0;   // 48 kHz host, 2x oversampling
// Samples per iteration, which SetItemsProcessed counts.
constexpr int kBlock = 1024;

// Two sines whose peak stays at or below 0.7 × 1.3 = 0.91; every iteration replays the same 1024
// samples.
std::vector<float> testSignal()
{
    std::vector<float> x (kBlock);
    for (int n = 0; n < kBlock; ++n)
        x[static_cast<size_t> (n)] = 0.7f * static_cast<float> (std::sin (0.0457 * n) + 0.3 * std::sin (0.31 * n));
    return x;
}

// The unit is set to kRate and updated with the mask, voicing and punch 0.3 before anti-aliasing
// is set.
std::unique_ptr<UnitModel> model (int mask, int voicing, bool antiAliased)
{
    auto m = std::make_unique<UnitModel>();
    m->setSampleRate (kRate);
    UnitSettings s;
    s.ratioMask = mask;
    s.voicing = voicing;
    s.punch = 0.3f;
    m->update (s);
    m->setAntiAliasing (antiAliased);
    return m;
}

void BM_Process (benchmark::State& state)
{
    auto m = model (static_cast<int> (state.range (0)), static_cast<int> (state.range (1)), state.range (2) != 0);
    const auto x = testSignal();

    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float s : x)
        {
            // The right lane is the left inverted at half level, so the two lanes differ.
            float l = s, r = -0.5f * s;
            m->process (l, r, 1.0f, nullptr, 0.0f);
            sum += l + r;
        }
        // The summed outputs keep the processing from being optimised away.
        benchmark::DoNotOptimize (sum);
    }

    state.SetItemsProcessed (state.iterations() * kBlock);
}
// mask, voicing, anti-aliasing
BENCHMARK (BM_Process)->Args ({ 1, 5, 1 })->Args ({ 15, 5, 1 })->Args ({ 1, 5, 0 })->Args ({ 4, 3, 1 })->Args ({ 1, 1, 0 });

void BM_ProcessKeyed (benchmark::State& state)
{
    auto m = model (1, 5, true);
    const auto x = testSignal();

    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float s : x)
        {
            // A per-sample stereo key built from the same signal, left at full level and right at
            // half.
            const float key[2] = { s, 0.5f * s };
            float l = s, r = -0.5f * s;
            m->process (l, r, 1.0f, key, 0.0f);
            sum += l + r;
        }
        benchmark::DoNotOptimize (sum);
    }

    state.SetItemsProcessed (state.iterations() * kBlock);
}
BENCHMARK (BM_ProcessKeyed);

void BM_ProcessPair (benchmark::State& state)
{
    auto a = model (1, 5, true);
    auto b = model (1, 5, true);
    const auto x = testSignal();

    for (auto _ : state)
    {
        float sum = 0.0f;
        for (float s : x)
        {
            float l = s, r = -0.5f * s;
            // Both models process the same two lanes in one call per sample.
            UnitModel::processPair (*a, *b, l, r, 1.0f, 1.0f, nullptr, nullptr, 0.0f);
            sum += l + r;
        }
        benchmark::DoNotOptimize (sum);
    }

    state.SetItemsProcessed (state.iterations() * kBlock);
}
BENCHMARK (BM_ProcessPair);
} // namespace

