// A probe of tsan-juce.supp: each case makes one data race or lock-order cycle whose stacks carry
// the names of the JUCE functions the file matches on, next to functions of ours. Built with
// -fsanitize=thread and run by check-suppressions.sh, which knows which cases the file must hide
// and which it must let through. The functions are kept out of line so that each is a frame of its
// own, as in the real stacks.
#include <cstring>
#include <cstdio>
#include <mutex>
#include <thread>

#define PROBE_FRAME __attribute__ ((noinline))

namespace
{
int latencySamples = 0;   // JUCE's plain int behind setLatencySamples
double normalised = 0.0;  // the wrapper's per-parameter double
int listenerState = 0;    // something of ours a JUCE callback writes
std::mutex stateLock, listenerLock;

void inTwoThreads (void (*first)(), void (*second)())
{
    std::thread a (first), b (second);
    a.join();
    b.join();
}
} // namespace

// Stand-ins named as the JUCE functions in the report's stacks.
namespace juce
{
struct AudioProcessor
{
    PROBE_FRAME static void setLatencySamples (int samples) { latencySamples = samples; }
};

struct JuceVST3Component
{
    PROBE_FRAME static int getLatencySamples() { return latencySamples; }
};

struct JuceVST3EditController
{
    struct Param
    {
        PROBE_FRAME static void setNormalized (double v, void (*listener)())
        {
            normalised = v;
            if (listener != nullptr)
                listener();
        }
    };
};

struct AudioProcessorValueTreeState
{
    // Takes the state's lock, then a parameter's listener lock, as JUCE's does.
    PROBE_FRAME static void updateParameterConnectionsToChildTrees()
    {
        const std::lock_guard<std::mutex> state (stateLock);
        const std::lock_guard<std::mutex> listener (listenerLock);
    }
};
} // namespace juce

namespace tarvo::probe
{
PROBE_FRAME void timerReportsLatency() { juce::AudioProcessor::setLatencySamples (64); }
PROBE_FRAME void prepareReportsLatency() { juce::AudioProcessor::setLatencySamples (128); }
PROBE_FRAME void hostAsksForLatency() { std::printf ("%d\n", juce::JuceVST3Component::getLatencySamples()); }

PROBE_FRAME void listenerWrites() { ++listenerState; }
PROBE_FRAME void hostSetsParameter() { juce::JuceVST3EditController::Param::setNormalized (0.25, nullptr); }
PROBE_FRAME void pluginSetsParameter() { juce::JuceVST3EditController::Param::setNormalized (0.5, nullptr); }
PROBE_FRAME void hostSetsParameterWithListener() { juce::JuceVST3EditController::Param::setNormalized (0.25, listenerWrites); }
PROBE_FRAME void pluginSetsParameterWithListener() { juce::JuceVST3EditController::Param::setNormalized (0.5, listenerWrites); }

// The listener lock, then the state's lock: the other order of the cycle.
PROBE_FRAME void gestureEndFlushesState()
{
    const std::lock_guard<std::mutex> listener (listenerLock);
    const std::lock_guard<std::mutex> state (stateLock);
}

// The first order again, from a function of ours.
PROBE_FRAME void ourOwnConnections()
{
    const std::lock_guard<std::mutex> state (stateLock);
    const std::lock_guard<std::mutex> listener (listenerLock);
}
} // namespace tarvo::probe

int main (int argc, char** argv)
{
    using namespace tarvo::probe;
    const auto is = [&] (const char* name) { return argc > 1 && std::strcmp (argv[1], name) == 0; };

    if (is ("latency-read-by-the-wrapper")) // hidden
        inTwoThreads (timerReportsLatency, hostAsksForLatency);
    else if (is ("latency-written-twice-by-us")) // shows
        inTwoThreads (timerReportsLatency, prepareReportsLatency);
    else if (is ("parameter-written-by-the-wrapper")) // hidden
        inTwoThreads (hostSetsParameter, pluginSetsParameter);
    else if (is ("listener-of-ours-under-the-wrapper")) // shows
        inTwoThreads (hostSetsParameterWithListener, pluginSetsParameterWithListener);
    else if (is ("lock-cycle-through-the-parameter-state")) // hidden
    {
        juce::AudioProcessorValueTreeState::updateParameterConnectionsToChildTrees();
        gestureEndFlushesState();
    }
    else if (is ("lock-cycle-of-ours")) // shows
    {
        ourOwnConnections();
        gestureEndFlushesState();
    }
    else
    {
        std::fprintf (stderr, "usage: %s CASE\n", argv[0]);
        return 2;
    }
    return 0;
}
