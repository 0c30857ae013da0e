// The C function tables of the extensions: each entry only forwards to the plug-in instance.
#include "plugin/clap/ClapExtensionTables.h"

#include "plugin/clap/ClapPluginInstance.h"

#include <clap/ext/audio-ports.h>
#include <clap/ext/gui.h>
#include <clap/ext/latency.h>
#include <clap/ext/note-ports.h>
#include <clap/ext/params.h>
#include <clap/ext/state.h>

#include <cstring>

namespace tarvo::clap
{
namespace
{
// Recovers the C++ instance from the C handle that the host passes to every entry below.
ClapPluginInstance& instance (const clap_plugin_t* p) { return ClapPluginInstance::from (p); }

// Entries are positional and follow the field order of clap_plugin_params_t. A null out-pointer
// returns false before the instance is reached, and flush passes both event lists on unchanged.
const clap_plugin_params_t params {
    [] (const clap_plugin_t* p) { return instance (p).params().count(); },
    [] (const clap_plugin_t* p, uint32_t index, clap_param_info_t* info)
    { return info != nullptr && instance (p).params().describe (index, *info); },
    [] (const clap_plugin_t* p, clap_id id, double* value) { return value != nullptr && instance (p).params().value (id, *value); },
    [] (const clap_plugin_t* p, clap_id id, double value, char* text, uint32_t size)
    { return instance (p).params().toText (id, value, text, size); },
    [] (const clap_plugin_t* p, clap_id id, const char* text, double* value)
    { return value != nullptr && instance (p).params().fromText (id, text, *value); },
    [] (const clap_plugin_t* p, const clap_input_events_t* in, const clap_output_events_t* out) { instance (p).flush (in, out); },
};

// The port count and each port's description come from the instance's port configuration; a null
// info returns false.
const clap_plugin_audio_ports_t audioPorts {
    [] (const clap_plugin_t* p, bool isInput) { return instance (p).ports().portCount (isInput); },
    [] (const clap_plugin_t* p, uint32_t index, bool isInput, clap_audio_port_info_t* info)
    { return info != nullptr && instance (p).ports().describePort (index, isInput, *info); },
};

// Lists every configuration in ports().all(). The select entry hands the host's chosen id to the
// instance, which decides whether it succeeds.
const clap_plugin_audio_ports_config_t audioPortsConfig {
    [] (const clap_plugin_t* p) { return static_cast<uint32_t> (instance (p).ports().all().size()); },
    [] (const clap_plugin_t* p, uint32_t index, clap_audio_ports_config_t* config)
    { return config != nullptr && instance (p).ports().describe (index, *config); },
    [] (const clap_plugin_t* p, clap_id id) { return instance (p).selectPortConfig (id); },
};

// One MIDI input for control changes (MIDI learn); no MIDI out.
const clap_plugin_note_ports_t notePorts {
    [] (const clap_plugin_t*, bool isInput) { return isInput ? 1u : 0u; },
    [] (const clap_plugin_t*, uint32_t index, bool isInput, clap_note_port_info_t* info)
    {
        // Anything other than input port 0, or a null info, reports failure; the count above
        // reports no output ports.
        if (! isInput || index != 0 || info == nullptr)
            return false;
        *info = {};
        info->id = 0;
        info->supported_dialects = CLAP_NOTE_DIALECT_MIDI;
        info->preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
        std::strncpy (info->name, "MIDI In", sizeof (info->name) - 1);
        return true;
    },
};

// A null stream fails here; otherwise the instance saves or loads and reports the result.
const clap_plugin_state_t state {
    [] (const clap_plugin_t* p, const clap_ostream_t* stream) { return stream != nullptr && instance (p).saveState (*stream); },
    [] (const clap_plugin_t* p, const clap_istream_t* stream) { return stream != nullptr && instance (p).loadState (*stream); },
};

// The latency in samples, as the instance reports it.
const clap_plugin_latency_t latency {
    [] (const clap_plugin_t* p) { return instance (p).latency(); },
};

// The first entry reports no hard real-time requirement; set passes the render mode to the
// instance, which accepts or rejects it.
const clap_plugin_render_t render {
    [] (const clap_plugin_t*) { return false; },
    [] (const clap_plugin_t* p, clap_plugin_render_mode mode) { return instance (p).setRenderMode (mode); },
};

// Every gui entry forwards its arguments unchanged, in the field order of clap_plugin_gui_t.
const clap_plugin_gui_t gui {
    [] (const clap_plugin_t* p, const char* api, bool floating) { return instance (p).gui().isApiSupported (api, floating); },
    [] (const clap_plugin_t* p, const char** api, bool* floating) { return instance (p).gui().preferredApi (api, floating); },
    [] (const clap_plugin_t* p, const char* api, bool floating) { return instance (p).gui().create (api, floating); },
    [] (const clap_plugin_t* p) { instance (p).gui().destroy(); },
    [] (const clap_plugin_t* p, double scale) { return instance (p).gui().setScale (scale); },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return instance (p).gui().getSize (width, height); },
    [] (const clap_plugin_t* p) { return instance (p).gui().canResize(); },
    [] (const clap_plugin_t* p, clap_gui_resize_hints_t* hints) { return instance (p).gui().getResizeHints (hints); },
    [] (const clap_plugin_t* p, uint32_t* width, uint32_t* height) { return instance (p).gui().adjustSize (width, height); },
    [] (const clap_plugin_t* p, uint32_t width, uint32_t height) { return instance (p).gui().setSize (width, height); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { return instance (p).gui().setParent (window); },
    [] (const clap_plugin_t* p, const clap_window_t* window) { return instance (p).gui().setTransient (window); },
    [] (const clap_plugin_t* p, const char* title) { instance (p).gui().suggestTitle (title); },
    [] (const clap_plugin_t* p) { return instance (p).gui().show(); },
    [] (const clap_plugin_t* p) { return instance (p).gui().hide(); },
};

// Pairs an extension id with its function table, for findExtension.
struct Offered
{
    // One of the CLAP_EXT_ id strings from the CLAP headers.
    const char* id;
    const void* table;
};

// The eight extensions offered; the host gets nullptr for any id not listed here.
const Offered offered[] = {
    { CLAP_EXT_PARAMS, &params },         { CLAP_EXT_AUDIO_PORTS, &audioPorts }, { CLAP_EXT_AUDIO_PORTS_CONFIG, &audioPortsConfig },
    { CLAP_EXT_NOTE_PORTS, &notePorts }, { CLAP_EXT_STATE, &state },           { CLAP_EXT_LATENCY, &latency },
    { CLAP_EXT_RENDER, &render },         { CLAP_EXT_GUI, &gui },
};
} // namespace

// Answers the host's extension query with a linear strcmp over offered. It returns the matching
// table, or nullptr for a null or unknown id.
const void* findExtension (const char* id)
{
    if (id == nullptr)
        return nullptr;
    for (const auto& o : offered)
        if (std::strcmp (o.id, id) == 0)
            return o.table;
    return nullptr;
}
} // namespace tarvo::clap
