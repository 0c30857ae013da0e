#pragma once

#include "tools/host/HostedPlugin.h"

#include <clap/ext/params.h>

#include <vector>

namespace tarvo::host
{
// What our CLAP host offers beyond the common interface (loadClap returns one of these).
class ClapHostedPlugin : public HostedPlugin
{
public:
    // State transfers in small pieces (0 = whole): reads of a random 1..maxReadBytes, writes of at
    // most maxWriteBytes, as some hosts do.
    virtual void limitStateStreamChunks (int maxReadBytes, int maxWriteBytes) = 0;

    // Every parameter as the plug-in describes it, the host bypass included.
    virtual std::vector<clap_param_info_t> clapParameters() = 0;

    // A parameter's value as CLAP carries it (the plain value, or the normalised one for the
    // parameters the plug-in publishes normalised), unconverted, and its text for such a value.
    virtual double clapValue (const juce::String& id) = 0;
    virtual bool setClapValue (const juce::String& id, double value) = 0;
    virtual juce::String clapValueText (const juce::String& id, double value) = 0;
};
} // namespace tarvo::host
