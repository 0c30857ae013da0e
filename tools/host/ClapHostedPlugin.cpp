#include "tools/host/HostedPlugin.h"

namespace tarvo::host
{
std::unique_ptr<HostedPlugin> loadClap (const juce::File& file, juce::String& error)
{
    error = "CLAP hosting is not available yet: " + file.getFullPathName();
    return {};
}
} // namespace tarvo::host
