// B1..B8: the built plug-in played block by block as a host plays it. Each iteration is one host
// block; the counters give the cost per stereo sample and how many times faster than real time
// the configuration runs at its own sample rate.

#include "bench/PluginSession.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace tarvo::bench
{
namespace
{
double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

void playConfiguration (benchmark::State& state, const Configuration* config, Format format)
{
    Session session (*config, format);
    if (! session.isReady())
    {
        state.SkipWithError (session.error().toRawUTF8());
        return;
    }

    const auto cpuStart = threadCpuSeconds();
    for (auto _ : state)
        session.processBlock();
    const auto cpuSeconds = threadCpuSeconds() - cpuStart;

    // CPU time of this thread: one core's cost, whatever else the machine is doing.
    const auto samples = (double) state.iterations() * session.blockSize();
    state.counters["ns_per_sample"] = cpuSeconds * 1.0e9 / samples;
    state.counters["x_realtime"] = samples / session.sampleRate() / cpuSeconds;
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
