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
        "TARVO-20",
        "Halvik DSP",
        "", // url
        "", // manual url
        "", // support url
        "1.0.7",
        "FET limiting amplifier",
        features,
    };
    return descriptor;
}
} // namespace tarvo::clap
