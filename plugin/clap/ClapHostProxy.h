#pragma once

#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>
#include <clap/host.h>

namespace tarvo::clap
{
// The host as the plug-in calls it. Extensions the host lacks are skipped quietly.
class ClapHostProxy
{
public:
    explicit ClapHostProxy (const clap_host_t* h) : host (h) {}

    // clap_plugin.init: the first moment the host's extensions may be asked for.
    void queryExtensions();

    // [thread-safe]
    void requestCallback() const { host->request_callback (host); }
    void requestRestart() const { host->request_restart (host); }
    // [thread-safe, not the audio thread]
    void requestFlush() const;
    // [thread-safe] the embedded editor changed its size
    void requestGuiResize (uint32_t width, uint32_t height) const;

    // [main-thread]
    void latencyChanged() const;
    void rescanParameters (clap_param_rescan_flags) const;
    void markStateDirty() const;

private:
    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (host->get_extension (host, id));
    }

    const clap_host_t* host;
    const clap_host_params_t* params = nullptr;
    const clap_host_latency_t* latency = nullptr;
    const clap_host_state_t* state = nullptr;
    const clap_host_gui_t* gui = nullptr;
};
} // namespace tarvo::clap
