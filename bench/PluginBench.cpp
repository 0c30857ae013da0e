// B1..B8: the built plug-in played block by block as a host plays it. Each iteration is one host
// block; the counters give the cost per stereo sample and how many times faster than real time
// the configuration runs at its own sample rate.

#include "bench/PluginSession.h"

#include <benchmark/benchmark.h>

namespace tarvo::bench
{
namespace
{
void playConfiguration (benchmark::State& state, const Configuration* config, Format format)
{
    Session session (*config, format);
    if (! session.isReady())
    {
        state.SkipWithError (session.error().toRawUTF8());
        return;
    }

    for (auto _ : state)
        session.processBlock();

    const auto samples = (double) state.iterations() * session.blockSize();
    // Rates divide by the CPU time: samples * 1e-9 inverted gives nanoseconds per sample, and
    // seconds of audio per second of CPU is the real-time factor.
    state.counters["ns_per_sample"] = benchmark::Counter (samples * 1.0e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["x_realtime"] = benchmark::Counter (samples / session.sampleRate(), benchmark::Counter::kIsRate);
    state.SetLabel (config->description);
}

// Registered at load time, before main runs the benchmarks.
const bool registered = []
{
    for (const auto& config : configurations())
    {
        benchmark::RegisterBenchmark ((config.name + "/CLAP").c_str(), playConfiguration, &config, Format::clap)
            ->Unit (benchmark::kMicrosecond);
        if (config.alsoVst3)
            benchmark::RegisterBenchmark ((config.name + "/VST3").c_str(), playConfiguration, &config, Format::vst3)
                ->Unit (benchmark::kMicrosecond);
    }
    return true;
}();
} // namespace
} // namespace tarvo::bench
