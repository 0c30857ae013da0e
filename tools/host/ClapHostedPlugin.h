#pragma once

#include "tools/host/HostedPlugin.h"

#include <clap/ext/params.h>

#include <vector>

namespace tarvo::host
{
// What our CLAP host offers beyond the common interface (loadClap returns one of these).
class ClapHostedPlugin : public HostedPlugin
{
public:
    // State transfers in small pieces (0 = whole): reads of a random 1..maxReadBytes, writes of at
    // most maxWriteBytes, as some hosts do.
    virtual void limitStateStreamChunks (int maxReadBytes, int maxWriteBytes) = 0;

    // Every parameter as the plug-in describes it, the host bypass included.
    virtual std::vector<clap_param_info_t> clapParameters() = 0;
};
} // namespace tarvo::host
