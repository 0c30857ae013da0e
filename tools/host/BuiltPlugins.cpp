#include "tools/host/HostedPlugin.h"

namespace tarvo::host
{
// TARVO_VST3_PATH and TARVO_CLAP_PATH are set by the build; the environment may point elsewhere
// (for example at an installed copy).
juce::File builtVst3()
{
    const auto env = juce::SystemStats::getEnvironmentVariable ("TARVO_VST3", {});
    return juce::File (env.isNotEmpty() ? env : juce::String (TARVO_VST3_PATH));
}

juce::File builtClap()
{
    const auto env = juce::SystemStats::getEnvironmentVariable ("TARVO_CLAP", {});
    return juce::File (env.isNotEmpty() ? env : juce::String (TARVO_CLAP_PATH));
}
} // namespace tarvo::host
