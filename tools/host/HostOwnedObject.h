#pragma once

#include <pluginterfaces/base/funknown.h>

// For a test host's own VST3 objects: they are owned by the host and outlive every reference the
// plug-in holds, so their reference count is no concern of the plug-in's.
#define TARVO_HOST_OWNED                                                          \
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }                  \
    Steinberg::uint32 PLUGIN_API release() override { return 1; }
