/*
 * Loads a .clap library once per path while any owner holds it: open() returns the live module
 * recorded for the path, or loads, checks and inits the library and records a new one. The last
 * owner's destructor deinits and closes it, and one mutex serialises loading and unloading.
 */
#include "tools/host/ClapModule.h"

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace tarvo::host
{
namespace
{
std::mutex registryMutex;
// Weak pointers, so the registry never keeps a module loaded.
std::map<juce::String, std::weak_ptr<ClapModule>> registry; // by full path
} // namespace

ClapModule::ClapModule (void* h, const clap_plugin_entry_t* e, const clap_plugin_factory_t* f)
    : handle (h), entry (e), pluginFactory (f)
{
}

ClapModule::~ClapModule()
{
    // An open() of the same file on another thread must not init the library while it deinits.
    const std::lock_guard<std::mutex> lock (registryMutex);
    entry->deinit();
    dlclose (handle);
}

std::shared_ptr<ClapModule> ClapModule::open (const juce::File& file, juce::String& error)
{
    const std::lock_guard<std::mutex> lock (registryMutex);
    const auto path = file.getFullPathName();
    if (auto existing = registry[path].lock())
        return existing;

    // RTLD_NOW makes missing symbols fail here rather than at a later call; RTLD_LOCAL keeps the
    // library's symbols from resolving another library's.
    auto* handle = dlopen (path.toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        error = "cannot load " + path + ": " + juce::String::fromUTF8 (dlerror());
        return {};
    }
    const auto* entry = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));
    if (entry == nullptr || ! clap_version_is_compatible (entry->clap_version) || ! entry->init (path.toRawUTF8()))
    {
        error = "no usable clap_entry in " + path;
        dlclose (handle);
        return {};
    }
    // Init succeeded, so each failure from here on must deinit before closing.
    const auto* factory = static_cast<const clap_plugin_factory_t*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr || factory->get_plugin_count (factory) == 0)
    {
        error = "no plug-in factory in " + path;
        entry->deinit();
        dlclose (handle);
        return {};
    }
    auto module = std::make_shared<ClapModule> (handle, entry, factory);
    registry[path] = module;
    return module;
}
} // namespace tarvo::host
