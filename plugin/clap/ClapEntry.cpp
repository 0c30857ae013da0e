#include <clap/entry.h>

#include <cstring>

// Placeholder entry: the adapter fills the factory.
namespace
{
bool entryInit (const char*) { return true; }
void entryDeinit() {}
const void* entryGetFactory (const char*) { return nullptr; }
} // namespace

extern "C" __attribute__ ((visibility ("default"))) const clap_plugin_entry_t clap_entry = {
    CLAP_VERSION_INIT, entryInit, entryDeinit, entryGetFactory
};
