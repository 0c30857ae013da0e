#include "processor/TarvoProcessor.h"

namespace tarvo
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "dualUnit", 1 }, "Dual Unit",
                                                              juce::StringArray { "Off", "Serial", "Parallel" }, 0));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "unitLink", 1 }, "Unit Link", true));
    return layout;
}
} // namespace tarvo
