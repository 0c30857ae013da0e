/*
 * Samples per-thread context switches and CPU ticks for this process from /proc/self/task, and
 * turns two samples into rates. readThreadCosts walks the task directory and keys each numeric
 * entry by its thread id. It then reads the two switch counters from each thread's status file and
 * utime plus stime from its stat file. costBetween sums the differences over the threads of the
 * later sample, leaves out the excluded ones, and divides by the seconds. A missing file or field
 * reads as zero rather than failing.
 */
#include "tools/idle/ThreadCosts.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace tarvo::idle
{
namespace
{
// Takes the first line that begins with "key:" and parses the number after the colon; strtoull
// skips the whitespace before it. With no file or no such key, the result is 0.
std::uint64_t statusField (const std::string& taskDir, const std::string& key)
{
    std::ifstream status (taskDir + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind (key + ":", 0) == 0)
            return std::strtoull (line.c_str() + key.size() + 1, nullptr, 10);
    return 0;
}

// Fields 14 and 15 of /proc/.../stat; the name in field 2 may hold spaces, so count from its ')'.
std::uint64_t cpuTicks (const std::string& taskDir)
{
    std::ifstream statFile (taskDir + "/stat");
    std::string stat ((std::istreambuf_iterator<char> (statFile)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind (')');
    if (close == std::string::npos)
        return 0;
    // close + 2 skips the ')' and the space after it, so the first token read is field 3, the
    // state letter.
    std::istringstream rest (stat.substr (close + 2));
    std::string field;
    std::uint64_t utime = 0, stime = 0;
    for (int index = 3; rest >> field; ++index)
    {
        if (index == 14)
            utime = std::strtoull (field.c_str(), nullptr, 10);
        else if (index == 15)
        {
            stime = std::strtoull (field.c_str(), nullptr, 10);
            break;
        }
    }
    return utime + stime;
}
} // namespace

ThreadCosts readThreadCosts()
{
    ThreadCosts costs;
    auto* tasks = ::opendir ("/proc/self/task");
    if (tasks == nullptr)
        return costs;
    while (auto* entry = ::readdir (tasks))
    {
        const auto tid = std::strtol (entry->d_name, nullptr, 10);
        // "." and ".." parse to 0 and are skipped, as is any name that is not a number.
        if (tid <= 0)
            continue;
        const auto dir = std::string ("/proc/self/task/") + entry->d_name;
        costs[tid] = { statusField (dir, "voluntary_ctxt_switches") + statusField (dir, "nonvoluntary_ctxt_switches"),
                       cpuTicks (dir) };
    }
    ::closedir (tasks);
    return costs;
}

CaseCost costBetween (const ThreadCosts& before, const ThreadCosts& after, double seconds, const std::set<long>& excluded)
{
    std::uint64_t switches = 0, ticks = 0;
    for (const auto& [tid, end] : after)
    {
        if (excluded.count (tid) != 0)
            continue;
        const auto start = before.find (tid);
        const auto begin = start != before.end() ? start->second : ThreadCost {};
        switches += end.switches - begin.switches;
        ticks += end.cpuTicks - begin.cpuTicks;
    }
    const auto ticksPerSecond = static_cast<double> (::sysconf (_SC_CLK_TCK));
    // Example: with 100 ticks a second, 250 ticks over 10 s give 100 * 250 / 100 / 10 = 25 % of
    // one core, and 4000 switches over 10 s give 400 wakeups a second.
    return { static_cast<double> (switches) / seconds, 100.0 * static_cast<double> (ticks) / ticksPerSecond / seconds };
}
} // namespace tarvo::idle
