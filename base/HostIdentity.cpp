/*
 * Keeps the name one host gave for an instance, written once and then readable from any thread,
 * and tests a name for Ardour and the hosts built on it.
 */
#include "base/HostIdentity.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tarvo
{
bool nameSaysArdour (std::string_view name) noexcept
{
    const auto lower = [] (char c) { return (char) std::tolower ((unsigned char) c); };
    for (std::string_view ardourBuilt : { "ardour", "mixbus", "livetrax" })
    {
        // Only the name is lowercased, because the needles already are: "Mixbus32C" matches
        // "mixbus".
        const auto found = std::search (name.begin(), name.end(), ardourBuilt.begin(), ardourBuilt.end(),
                                        [&] (char a, char b) { return lower (a) == b; });
        if (found != name.end())
            return true;
    }
    return false;
}

void HostIdentity::hostSays (std::string newName)
{
    auto expected = (int) unsaid;
    // A later or concurrent caller finds the state past unsaid and returns, so the first name
    // holds.
    if (! state.compare_exchange_strong (expected, beingSaid, std::memory_order_acquire))
        return;
    name = std::move (newName);
    // The release store publishes the name: a reader whose acquire load sees said also sees the
    // whole string.
    state.store (said, std::memory_order_release);
}

const std::string& HostIdentity::hostName() const noexcept
{
    static const std::string none;
    return state.load (std::memory_order_acquire) == said ? name : none;
}
} // namespace tarvo
