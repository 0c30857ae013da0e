#include "plugin/clap/ClapDescriptor.h"

namespace tarvo::clap
{
const clap_plugin_descriptor_t& pluginDescriptor()
{
    static const char* features[] = { CLAP_PLUGIN_FEATURE_AUDIO_EFFECT, CLAP_PLUGIN_FEATURE_COMPRESSOR,
                                      CLAP_PLUGIN_FEATURE_STEREO, nullptr };
    static const clap_plugin_descriptor_t descriptor {
        CLAP_VERSION_INIT,
        "com.halvikdsp.tarvo20",
        JucePlugin_Name,         // name, vendor and version as the VST3 publishes them (juce_add_plugin)
        JucePlugin_Manufacturer,
        "", // url
        "", // manual url
        "", // support url
        JucePlugin_VersionString,
        "FET limiting amplifier",
        features,
    };
    return descriptor;
}
} // namespace tarvo::clap
