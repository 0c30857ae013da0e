#pragma once

// CLAP 1.1 extensions that Debian's copy of the CLAP headers leaves out. The declarations follow
// the CLAP 1.1 ABI to the byte (ids, member order and types), so hosts and plug-ins built against
// the full headers interoperate with ours. Shared by the plug-in and by our own host code.
#include <clap/plugin.h>
#include <clap/string-sizes.h>

#ifdef __cplusplus
extern "C" {
#endif

// clap/ext/render.h
static CLAP_CONSTEXPR const char CLAP_EXT_RENDER[] = "clap.render";

enum
{
    CLAP_RENDER_REALTIME = 0, // the host renders in real time: processing must keep up
    CLAP_RENDER_OFFLINE = 1,  // the host bounces offline: quality may cost time
};
typedef int32_t clap_plugin_render_mode;

typedef struct clap_plugin_render
{
    // [main-thread]
    bool (CLAP_ABI* has_hard_realtime_requirement) (const clap_plugin_t* plugin);
    // [main-thread]
    bool (CLAP_ABI* set) (const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

// clap/ext/audio-ports-config.h
static CLAP_CONSTEXPR const char CLAP_EXT_AUDIO_PORTS_CONFIG[] = "clap.audio-ports-config";

typedef struct clap_audio_ports_config
{
    clap_id id;
    char name[CLAP_NAME_SIZE];

    uint32_t input_port_count;
    uint32_t output_port_count;

    bool has_main_input;
    uint32_t main_input_channel_count;
    const char* main_input_port_type;

    bool has_main_output;
    uint32_t main_output_channel_count;
    const char* main_output_port_type;
} clap_audio_ports_config_t;

typedef struct clap_plugin_audio_ports_config
{
    // [main-thread]
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
    // [main-thread]
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config);
    // [main-thread & !active]
    bool (CLAP_ABI* select) (const clap_plugin_t* plugin, clap_id config_id);
} clap_plugin_audio_ports_config_t;

typedef struct clap_host_audio_ports_config
{
    // [main-thread]
    void (CLAP_ABI* rescan) (const clap_host_t* host);
} clap_host_audio_ports_config_t;

#ifdef __cplusplus
}
#endif
