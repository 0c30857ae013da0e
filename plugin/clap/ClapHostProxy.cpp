/*
 * Forwards the plug-in's requests to the host. Each call goes through only when the host supplied
 * both that extension and that function. queryExtensions fills the four extension pointers; until
 * it runs they stay null and those calls do nothing.
 */
#include "plugin/clap/ClapHostProxy.h"

namespace tarvo::clap
{
void ClapHostProxy::queryExtensions()
{
    params = extension<clap_host_params_t> (CLAP_EXT_PARAMS);
    latency = extension<clap_host_latency_t> (CLAP_EXT_LATENCY);
    state = extension<clap_host_state_t> (CLAP_EXT_STATE);
    gui = extension<clap_host_gui_t> (CLAP_EXT_GUI);
}

void ClapHostProxy::requestFlush() const
{
    // Without the params extension's request_flush, the host is asked for a process call instead,
    // which also drains queued output events.
    if (params != nullptr && params->request_flush != nullptr)
        params->request_flush (host);
    else
        host->request_process (host);
}

void ClapHostProxy::requestGuiResize (uint32_t width, uint32_t height) const
{
    if (gui != nullptr && gui->request_resize != nullptr)
        gui->request_resize (host, width, height);
}

void ClapHostProxy::latencyChanged() const
{
    if (latency != nullptr && latency->changed != nullptr)
        latency->changed (host);
}

void ClapHostProxy::rescanParameters (clap_param_rescan_flags flags) const
{
    if (params != nullptr && params->rescan != nullptr)
        params->rescan (host, flags);
}

void ClapHostProxy::markStateDirty() const
{
    if (state != nullptr && state->mark_dirty != nullptr)
        state->mark_dirty (host);
}
} // namespace tarvo::clap
