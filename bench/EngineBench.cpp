// Cost of Engine::process per 512-sample stereo block at 48 kHz in a few typical set-ups.

#include "engine/Engine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using tarvo::Engine;
using tarvo::EngineSettings;

EngineSettings setup (int variant)
{
    EngineSettings s;
    s.inputDb = 30.0f;
    switch (variant)
    {
        case 0: s.oversampling = 0; break;                      // plain 1x
        case 1: s.oversampling = 2; s.catchMs = 1.0f; break;   // 4x with catch
        case 2:                                                 // split M-S, serial, nuke, 2x
            s.oversampling = 1;
            s.stereoMode = 2;
            s.stereoSplit = true;
            s.dualUnit = 1;
            s.nukeBlend = 0.5f;
            break;
        default: break;
    }
    return s;
}

void engineProcess (benchmark::State& state)
{
    const auto settings = setup ((int) state.range (0));
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0, 512, settings);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random (1);
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 0.5f * random.nextFloat() - 0.25f);
        engine->update (settings, false);
        benchmark::DoNotOptimize (engine->process (buffer, 2, nullptr));
    }
    state.SetItemsProcessed (state.iterations() * 512);
}
BENCHMARK (engineProcess)->Arg (0)->Arg (1)->Arg (2);
} // namespace

