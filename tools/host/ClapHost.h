#pragma once

#include <clap/host.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace tarvo::host
{
// The clap_host_t our host hands a plug-in, and what the plug-in has asked of it. The requests may
// come from any of the plug-in's threads; the owner services them on its main thread.
class ClapHost
{
public:
    // name: what the host says it is (clap_host::name).
    explicit ClapHost (std::string name = "tarvo-host");
    ClapHost (const ClapHost&) = delete;
    ClapHost& operator= (const ClapHost&) = delete;

    const clap_host_t* clapHost() const noexcept { return &host; }

    std::atomic<bool> callbackRequested { false };
    std::atomic<bool> flushRequested { false };
    std::atomic<bool> restartRequested { false };
    std::atomic<int> latencyChanges { 0 };
    std::atomic<int> parameterRescans { 0 };
    std::atomic<int> valueRescans { 0 }; // rescans with CLAP_PARAM_RESCAN_VALUES
    std::atomic<int> stateMarkedDirty { 0 };
    std::atomic<int> guiResizeRequests { 0 };
    std::atomic<uint32_t> lastRequestedWidth { 0 }, lastRequestedHeight { 0 };

private:
    static const void* extension (const clap_host_t*, const char* id);

    const std::string name;
    clap_host_t host;
};
} // namespace tarvo::host
