// Hosts find the plug-ins by their exported entry points.
#include "tests/support/PluginFixture.h"

#include <dlfcn.h>

namespace tarvo::test
{
namespace
{
// The shared library inside the built VST3 bundle, under the 64-bit x86 Linux folder.
juce::File vst3Library()
{
    return host::builtVst3().getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile ("TARVO-20.so");
}

void expectExports (const juce::File& library, std::initializer_list<const char*> symbols)
{
    // RTLD_LOCAL keeps the library's symbols out of the global namespace, so a later test's lookup
    // cannot find them through another load.
    auto* handle = dlopen (library.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_LOCAL);
    // A failed ASSERT returns from this helper at once, skipping the symbol checks.
    ASSERT_NE (handle, nullptr) << dlerror();
    for (const auto* symbol : symbols)
        EXPECT_NE (dlsym (handle, symbol), nullptr) << symbol << " in " << library.getFullPathName();
    // The handle is closed only after every symbol has been looked up.
    dlclose (handle);
}
} // namespace

TEST (ExportedSymbols, ClapLibraryExportsClapEntry)
{
    const auto clap = host::builtClap();
    EXPECT_EQ (clap.getFileName(), "TARVO-20.clap");
    expectExports (clap, { "clap_entry" });
}

TEST (ExportedSymbols, Vst3LibraryExportsTheFactoryAndModuleHooks)
{
    expectExports (vst3Library(), { "GetPluginFactory", "ModuleEntry", "ModuleExit" });
}
} // namespace tarvo::test
