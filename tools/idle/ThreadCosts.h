#pragma once

#include <cstdint>
#include <map>
#include <set>

namespace tarvo::idle
{
// What the threads of this process have cost so far, read from /proc/self/task: context switches
// (voluntary + involuntary: every wake-up of a sleeping thread is one) and CPU time (utime +
// stime).
struct ThreadCost
{
    std::uint64_t switches = 0;
    std::uint64_t cpuTicks = 0; // clock ticks (sysconf (_SC_CLK_TCK) a second)
};

using ThreadCosts = std::map<long, ThreadCost>; // by thread id

ThreadCosts readThreadCosts();

struct CaseCost
{
    double wakeupsPerSecond = 0.0;
    double cpuPercent = 0.0; // of one core
};

// The cost between two readings over the given seconds, every thread but the excluded ones (the
// thread playing audio; with --plugin-threads also the host's own). A thread born in between counts
// from zero; one that ended in between is lost, as its figures went with it.
CaseCost costBetween (const ThreadCosts& before, const ThreadCosts& after, double seconds, const std::set<long>& excluded);
} // namespace tarvo::idle
