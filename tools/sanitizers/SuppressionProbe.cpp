// A probe of tsan-juce.supp: each case makes one lock-order cycle between stand-ins of JUCE's locks
// and functions of ours, and check-suppressions.sh knows which cases the file must hide and which it
// must let through. It is built with the sanitized tree's optimisation and debug level, so the
// symbols that end up on a stack are the kind the real reports carry. Functions of ours live in other
// translation units in the plug-in: here they are kept out of line.
#include <cstdio>
#include <cstring>
#include <mutex>

#define OUT_OF_LINE __attribute__ ((noinline))

namespace juce
{
// The parameter state's lock and a parameter's listener lock.
std::mutex stateLock, listenerLock;
} // namespace juce

namespace tarvo::probe
{
// A gesture-end listener that flushed the parameter state under a parameter's listener lock.
OUT_OF_LINE void gestureEndFlushesState()
{
    const std::lock_guard<std::mutex> listener (juce::listenerLock);
    const std::lock_guard<std::mutex> state (juce::stateLock);
}

// The other order, from a function of ours.
OUT_OF_LINE void ourOwnConnections()
{
    const std::lock_guard<std::mutex> state (juce::stateLock);
    const std::lock_guard<std::mutex> listener (juce::listenerLock);
}
} // namespace tarvo::probe

int main (int argc, char** argv)
{
    using namespace tarvo::probe;
    const auto is = [&] (const char* name) { return argc > 1 && std::strcmp (argv[1], name) == 0; };

    if (is ("lock-cycle-of-ours")) // shows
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
