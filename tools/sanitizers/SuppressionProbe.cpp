// A probe of tsan-juce.supp: each case makes one lock-order cycle between stand-ins of the JUCE
// code the file matches on and functions of ours. The stand-ins keep the real classes' shape.
// check-suppressions.sh builds it with the sanitized tree's optimisation and debug level, so the
// symbols that end up on a stack are the kind the real reports carry, and knows which cases the file
// must hide and which it must let through. Functions of ours live in other translation units in the
// plug-in: here they are kept out of line.
#include <cstdio>
#include <cstring>
#include <mutex>

#define OUT_OF_LINE __attribute__ ((noinline))

namespace juce
{
// Takes the state's lock, then a parameter's listener lock (setting the parameter), as JUCE's does.
std::mutex stateLock, listenerLock;

struct AudioProcessorValueTreeState
{
    void replaceState() { updateParameterConnectionsToChildTrees(); }
    void updateParameterConnectionsToChildTrees()
    {
        const std::lock_guard<std::mutex> state (stateLock);
        setValueNotifyingHost();
    }
    void setValueNotifyingHost() { const std::lock_guard<std::mutex> listener (listenerLock); }
};
} // namespace juce

namespace tarvo::probe
{
// Our gesture-end listener runs under a parameter's listener lock and flushes the state (its lock).
OUT_OF_LINE void gestureEndFlushesState()
{
    const std::lock_guard<std::mutex> listener (juce::listenerLock);
    const std::lock_guard<std::mutex> state (juce::stateLock);
}

// The first order again, from a function of ours.
OUT_OF_LINE void ourOwnConnections()
{
    const std::lock_guard<std::mutex> state (juce::stateLock);
    const std::lock_guard<std::mutex> listener (juce::listenerLock);
}

OUT_OF_LINE void hostRestoresState()
{
    juce::AudioProcessorValueTreeState parameters;
    parameters.replaceState();
}
} // namespace tarvo::probe

int main (int argc, char** argv)
{
    using namespace tarvo::probe;
    const auto is = [&] (const char* name) { return argc > 1 && std::strcmp (argv[1], name) == 0; };

    if (is ("lock-cycle-through-the-parameter-state")) // hidden
    {
        hostRestoresState();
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
