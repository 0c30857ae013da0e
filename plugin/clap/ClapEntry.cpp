// The library's entry point and its plug-in factory.
#include "plugin/clap/ClapDescriptor.h"
#include "plugin/clap/ClapMessageThread.h"
#include "plugin/clap/ClapPluginInstance.h"

#include <JuceHeader.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <cstring>

namespace
{
using tarvo::clap::pluginDescriptor;

const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* id)
{
    if (host == nullptr || id == nullptr || std::strcmp (id, pluginDescriptor().id) != 0
        || ! clap_version_is_compatible (host->clap_version))
        return nullptr;

    const juce::MessageManagerLock lock; // the processor's timer starts in its constructor
    // The wrapper type stays undefined: JUCE 7 has no CLAP wrapper type, and the processor reads
    // "undefined" as CLAP.
    auto* instance = new tarvo::clap::ClapPluginInstance (
        host, juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_Undefined));
    return instance->clapPlugin();
}

const clap_plugin_factory_t factory {
    [] (const clap_plugin_factory_t*) { return 1u; },
    [] (const clap_plugin_factory_t*, uint32_t index) { return index == 0 ? &pluginDescriptor() : nullptr; },
    createPlugin,
};

bool entryInit (const char*)
{
    tarvo::clap::acquireJuce();
    return true;
}

void entryDeinit() { tarvo::clap::releaseJuce(); }

const void* entryGetFactory (const char* id)
{
    return id != nullptr && std::strcmp (id, CLAP_PLUGIN_FACTORY_ID) == 0 ? &factory : nullptr;
}
} // namespace

extern "C" CLAP_EXPORT const clap_plugin_entry_t clap_entry = { CLAP_VERSION_INIT, entryInit, entryDeinit, entryGetFactory };
