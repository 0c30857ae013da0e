#pragma once

#include <JuceHeader.h>

#include <clap/entry.h>
#include <clap/plugin-factory.h>

#include <memory>

namespace tarvo::host
{
// A .clap library opened the way a host opens it: dlopen, clap_entry, init once. Shared by every
// instance made from the same file; the last owner deinitialises and closes it.
class ClapModule
{
public:
    static std::shared_ptr<ClapModule> open (const juce::File&, juce::String& error);
    ~ClapModule();

    const clap_plugin_factory_t& factory() const noexcept { return *pluginFactory; }

    ClapModule (void* handle, const clap_plugin_entry_t* entry, const clap_plugin_factory_t* factory);

private:
    void* handle;
    const clap_plugin_entry_t* entry;
    const clap_plugin_factory_t* pluginFactory;

    JUCE_DECLARE_NON_COPYABLE (ClapModule)
};
} // namespace tarvo::host
