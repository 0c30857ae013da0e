#pragma once

#include <JuceHeader.h>

namespace tarvo
{
// 1 channel is mono, 2 stereo; 0 disables the bus.
inline juce::AudioChannelSet channelSetFor (int channels)
{
    if (channels <= 0)
        return juce::AudioChannelSet::disabled();
    return channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
}

// The processor's buses for a wiring: main input and output (bus 0 of each direction) and the
// side chain (input bus 1; 0 channels = off). Both format paths ask the processor in these terms.
inline juce::AudioProcessor::BusesLayout busesLayoutFor (int mainIn, int mainOut, int sidechain)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSetFor (mainIn));
    layout.inputBuses.add (channelSetFor (sidechain));
    layout.outputBuses.add (channelSetFor (mainOut));
    return layout;
}
} // namespace tarvo
