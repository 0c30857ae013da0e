#pragma once

#include "tools/host/HostedPlugin.h"

namespace tarvo::host
{
struct RenderOptions
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    bool offline = false;
    bool bypassed = false;
};

// Renders input (and an optional side chain) through a prepared-on-demand plug-in, block by block,
// the way a host's audio thread would. The output has the input's length and the main output's
// channel count; the plug-in's latency is not compensated.
juce::AudioBuffer<float> render (HostedPlugin&, const juce::AudioBuffer<float>& input,
                                 const juce::AudioBuffer<float>* sidechain, const RenderOptions&);
} // namespace tarvo::host
