#pragma once

#include "plugin/clap/ClapExtensions.h"

#include <JuceHeader.h>

#include <clap/ext/audio-ports.h>

#include <vector>

namespace tarvo::clap
{
// One way to wire the plug-in: main input and output channels and the side-chain input
// (0 = no side-chain port).
struct PortConfig
{
    clap_id id = 0;
    int mainIn = 2, mainOut = 2, sidechain = 2;

    int inputPortCount() const { return sidechain > 0 ? 2 : 1; }
    int inputChannels() const { return mainIn + sidechain; }
    juce::AudioProcessor::BusesLayout busesLayout() const;
};

// The port configurations a host may pick (audio-ports-config), and the ports of the selected one
// (audio-ports). The list holds every mono/stereo combination the processor's own
// isBusesLayoutSupported accepts, so the bus rules live in one place.
class PortConfigs
{
public:
    explicit PortConfigs (juce::AudioProcessor&);

    const std::vector<PortConfig>& all() const { return configs; }
    const PortConfig* find (clap_id) const;
    const PortConfig& current() const { return configs[selected]; }

    // Applies the configuration to the processor; main thread, while inactive.
    bool select (clap_id);

    bool describe (uint32_t index, clap_audio_ports_config_t&) const;
    uint32_t portCount (bool isInput) const;
    bool describePort (uint32_t index, bool isInput, clap_audio_port_info_t&) const;

private:
    juce::AudioProcessor& processor;
    std::vector<PortConfig> configs;
    size_t selected = 0;
};

// Port ids: unique per direction; the side chain is the second input port.
constexpr clap_id mainPortId = 0;
constexpr clap_id sidechainPortId = 1;
} // namespace tarvo::clap
