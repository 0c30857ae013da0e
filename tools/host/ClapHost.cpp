/*
 * Builds the clap_host_t that ClapHost hands to a plug-in and answers its extension queries from
 * static tables of callbacks. Each callback finds its ClapHost through host_data, which the
 * constructor sets to this. A callback only records the request, by raising a flag or counting it
 * in ClapHost's atomic fields. The owner then acts on those later on its own thread.
 */
#include "tools/host/ClapHost.h"

#include "plugin/clap/ClapExtensions.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <cstring>
#include <utility>

namespace tarvo::host
{
namespace
{
// Valid only for a clap_host_t filled by the ClapHost constructor, whose host_data is that
// ClapHost.
ClapHost& owner (const clap_host_t* h) { return *static_cast<ClapHost*> (h->host_data); }

const clap_host_params_t params {
    [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        ++owner (h).parameterRescans;
        // Every rescan is counted, and those carrying CLAP_PARAM_RESCAN_VALUES are counted a
        // second time in valueRescans, so the owner can tell that values must be reread.
        if ((flags & CLAP_PARAM_RESCAN_VALUES) != 0)
            ++owner (h).valueRescans;
    },
    [] (const clap_host_t*, clap_id, clap_param_clear_flags) {},
    [] (const clap_host_t* h) { owner (h).flushRequested = true; },
};

const clap_host_latency_t latency {
    [] (const clap_host_t* h) { ++owner (h).latencyChanges; },
};

const clap_host_state_t state {
    [] (const clap_host_t* h) { ++owner (h).stateMarkedDirty; },
};

// The host reads the ports again after every configuration it selects; nothing to do on a rescan.
const clap_host_audio_ports_t audioPorts {
    [] (const clap_host_t*, uint32_t) { return true; },
    [] (const clap_host_t*, uint32_t) {},
};

// The plug-in's own resizes are granted; the test host's window is not a real frame to adjust.
const clap_host_gui_t gui {
    [] (const clap_host_t*) {},
    [] (const clap_host_t* h, uint32_t width, uint32_t height)
    {
        ++owner (h).guiResizeRequests;
        owner (h).lastRequestedWidth = width;
        owner (h).lastRequestedHeight = height;
        // Returning true grants the plug-in's resize. The size is stored for the owner to pass on,
        // and each request bumps the counter it watches.
        return true;
    },
    [] (const clap_host_t*) { return false; },
    [] (const clap_host_t*) { return false; },
    [] (const clap_host_t*, bool) {},
};

const clap_host_audio_ports_config_t audioPortsConfig {
    [] (const clap_host_t*) {},
};
} // namespace

ClapHost::ClapHost (std::string hostName) : name (std::move (hostName))
{
    // Zeroing first leaves any field not set below as null.
    host = {};
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    // Points into the const member string, which lives as long as this object. Copying is deleted,
    // so this pointer and host_data stay tied to one object.
    host.name = name.c_str();
    host.vendor = "Halvik DSP";
    host.url = "";
    host.version = "1.0.7";
    host.get_extension = extension;
    host.request_restart = [] (const clap_host_t* h) { owner (h).restartRequested = true; };
    host.request_process = [] (const clap_host_t* h) { owner (h).flushRequested = true; };
    host.request_callback = [] (const clap_host_t* h) { owner (h).callbackRequested = true; };
}

// Returns the matching static table, or nullptr for a null or unknown id, which a plug-in takes to
// mean the extension is not supported.
const void* ClapHost::extension (const clap_host_t*, const char* id)
{
    if (id == nullptr)
        return nullptr;
    if (std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &params;
    if (std::strcmp (id, CLAP_EXT_LATENCY) == 0)
        return &latency;
    if (std::strcmp (id, CLAP_EXT_STATE) == 0)
        return &state;
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS) == 0)
        return &audioPorts;
    if (std::strcmp (id, CLAP_EXT_AUDIO_PORTS_CONFIG) == 0)
        return &audioPortsConfig;
    if (std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &gui;
    return nullptr;
}
} // namespace tarvo::host
