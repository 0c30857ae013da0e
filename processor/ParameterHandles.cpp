/*
 * Looks up every table parameter by id once, yielding raw value handles and plain defaults in
 * table order.
 */
#include "processor/ParameterHandles.h"

namespace tarvo
{
ParameterHandles takeParameterHandles (juce::AudioProcessorValueTreeState& parameters)
{
    ParameterHandles handles;
    for (std::size_t i = 0; i < numParameters; ++i)
    {
        handles[i] = parameters.getRawParameterValue (parameterTable[i].id);
        // Checked only in debug builds.
        jassert (handles[i] != nullptr);
    }
    return handles;
}

ParameterValues takeParameterDefaults (juce::AudioProcessorValueTreeState& parameters)
{
    ParameterValues defaults;
    for (std::size_t i = 0; i < numParameters; ++i)
    {
        if (auto* parameter = parameters.getParameter (parameterTable[i].id))
            defaults[i] = parameter->convertFrom0to1 (parameter->getDefaultValue());
        else
            jassertfalse;
    }
    return defaults;
}
} // namespace tarvo
