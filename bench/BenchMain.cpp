// Entry point of tarvo_bench. JUCE is started with the main thread as its message thread (the
// hosted plug-ins need one), and HOME points at a throw-away folder so the plug-ins' settings,
// log and presets do not land in the user's.
//
//   tarvo_bench [benchmark options]          Google Benchmark run
//   tarvo_bench --list                        the configuration names, one per line
//   tarvo_bench --instructions NAME [SECONDS] plays configuration NAME with callgrind collecting
//                                             only around the measured blocks (see
//                                             instruction-counts.sh); prints the sample count

#include "bench/PluginSession.h"
#include "tests/support/ThrowAwayHome.h"

#include <JuceHeader.h>
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
int listConfigurations()
{
    for (const auto& c : tarvo::bench::configurations())
        std::printf ("%s\n", c.name.c_str());
    return 0;
}

int countInstructions (const std::string& name, double seconds)
{
    const auto* config = tarvo::bench::findConfiguration (name);
    if (config == nullptr)
    {
        std::fprintf (stderr, "unknown configuration %s\n", name.c_str());
        return 2;
    }
    tarvo::bench::Session session (*config, tarvo::bench::Format::clap);
    if (! session.isReady())
    {
        std::fprintf (stderr, "%s\n", session.error().toRawUTF8());
        return 1;
    }

    const auto blocks = (long long) std::ceil (seconds * session.sampleRate() / session.blockSize());
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    for (long long b = 0; b < blocks; ++b)
        session.processBlock();
    CALLGRIND_TOGGLE_COLLECT;

    std::printf ("%s samples %lld rate %.0f\n", name.c_str(), blocks * session.blockSize(), session.sampleRate());
    return 0;
}

int runBenchmarks (int argc, char** argv)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

int run (int argc, char** argv)
{
    if (argc >= 2 && std::strcmp (argv[1], "--list") == 0)
        return listConfigurations();
    if (argc >= 3 && std::strcmp (argv[1], "--instructions") == 0)
        return countInstructions (argv[2], argc >= 4 ? std::atof (argv[3]) : 0.5);
    return runBenchmarks (argc, argv);
}
} // namespace

int main (int argc, char** argv)
{
    const tarvo::test::ThrowAwayHome home ("tarvo-bench-home");
    const juce::ScopedJuceInitialiser_GUI juceInit;
    return run (argc, argv);
}
