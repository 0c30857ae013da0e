#pragma once

#include "tools/host/HostedPlugin.h"

#include <mutex>

namespace tarvo::host
{
// The edits a plug-in reports, collected from whatever thread the plug-in reports them on.
class ParameterEditLog
{
public:
    void add (ParameterEdit edit)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        edits.push_back (std::move (edit));
    }

    std::vector<ParameterEdit> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (edits, {});
    }

private:
    std::mutex mutex;
    std::vector<ParameterEdit> edits;
};
} // namespace tarvo::host
