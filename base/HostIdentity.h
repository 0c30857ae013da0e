#pragma once

#include <atomic>
#include <string>
#include <string_view>

// What the host says it is, as one plug-in instance heard it: a VST3 host's application name
// (IHostApplication::getName of the context it initialises the component with), a CLAP host's
// clap_host::name. The format wrapper hands it over once, on the host's thread while the host makes
// the instance; the editor, the preparation log and the support report read it later on their own
// threads. No JUCE here: JUCE's VST3 wrapper includes this beside its own headers.
namespace tarvo
{
// Ardour, or a host built on its code under another name (Mixbus, LiveTrax), by the name it says
// (any case).
bool nameSaysArdour (std::string_view name) noexcept;

class HostIdentity
{
public:
    // Host's thread, while it makes the instance: the name as the host says it, in UTF-8 (empty
    // where it says none). The first one holds; it is never written again, so readers need no lock.
    void hostSays (std::string name);

    // Any thread: the name the host said; empty before it said one, or where it says none.
    const std::string& hostName() const noexcept;

    bool hostIsArdour() const noexcept { return nameSaysArdour (hostName()); }

private:
    enum { unsaid, beingSaid, said };
    std::atomic<int> state { unsaid };
    std::string name; // written once, before state becomes said
};
} // namespace tarvo
