#pragma once

#include <clap/plugin.h>

namespace tarvo::clap
{
// The one plug-in this library offers.
const clap_plugin_descriptor_t& pluginDescriptor();
} // namespace tarvo::clap
