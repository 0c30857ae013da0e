// Cost of Engine::process per 512-sample stereo block at 48 kHz in a few typical set-ups, and of
// a block of silence processed against one skipped by a sleeping processor.

#include "engine/Engine.h"
#include "tests/unit/TestLevelSettings.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
using tarvo::Engine;
using tarvo::EngineSettings;
using tarvo::testing::settingsAtTestLevels;

EngineSettings setup (int variant)
{
    EngineSettings s = settingsAtTestLevels();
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

// An engine that has come to rest on silence (arg 0: default set-up, 1: the split set-up).
std::unique_ptr<Engine> restedEngine (const EngineSettings& settings, juce::AudioBuffer<float>& buffer)
{
    auto engine = std::make_unique<Engine>();
    engine->prepare (48000.0, 512, settings);
    for (int block = 0; block < 2000; ++block)
    {
        buffer.clear();
        engine->captureRestState();
        engine->update (settings, false);
        engine->process (buffer, 2, nullptr);
        engine->flushAllTinyStates();
        if (block > 100 && engine->isAtRest())
            break;
    }
    return engine;
}

// Silence processed, as an awake processor does it: update, process, flush.
void engineSilenceAwake (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto settings = setup (state.range (0) == 0 ? -1 : 2);
    juce::AudioBuffer<float> buffer (2, 512);
    auto engine = restedEngine (settings, buffer);
    for (auto _ : state)
    {
        buffer.clear();
        engine->update (settings, false);
        benchmark::DoNotOptimize (engine->process (buffer, 2, nullptr));
        engine->flushAllTinyStates();
    }
    state.SetItemsProcessed (state.iterations() * 512);
}
BENCHMARK (engineSilenceAwake)->Arg (0)->Arg (1);

// Silence skipped, as a sleeping processor does it: snapshot, update, rest test, skip.
void engineSilenceAsleep (benchmark::State& state)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto settings = setup (state.range (0) == 0 ? -1 : 2);
    juce::AudioBuffer<float> buffer (2, 512);
    auto engine = restedEngine (settings, buffer);
    if (! engine->isAtRest())
        state.SkipWithError ("the engine did not come to rest");
    for (auto _ : state)
    {
        engine->captureRestState();
        engine->update (settings, false);
        if (engine->isAtRest())
            engine->skipBlock (512);
        else
            state.SkipWithError ("the engine woke up");
    }
    state.SetItemsProcessed (state.iterations() * 512);
}
BENCHMARK (engineSilenceAsleep)->Arg (0)->Arg (1);
} // namespace

