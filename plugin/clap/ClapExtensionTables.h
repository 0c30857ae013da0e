#pragma once

namespace tarvo::clap
{
// The extension the plug-in offers under a CLAP extension id, or null: params, audio-ports,
// audio-ports-config, note-ports, state, latency, render, gui. [thread-safe]
const void* findExtension (const char* id);
} // namespace tarvo::clap
