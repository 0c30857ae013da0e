#include "processor/ParameterHandles.h"

namespace tarvo
{
ParameterHandles takeParameterHandles (juce::AudioProcessorValueTreeState& parameters)
{
    ParameterHandles handles;
    forEachParameter (
        [&parameters] (const char* id, std::atomic<float>*& handle)
        {
            handle = parameters.getRawParameterValue (id);
            jassert (handle != nullptr);
        },
        handles);
    return handles;
}

ParameterValues takeParameterDefaults (juce::AudioProcessorValueTreeState& parameters)
{
    ParameterValues defaults;
    forEachParameter (
        [&parameters] (const char* id, float& plainDefault)
        {
            if (auto* parameter = parameters.getParameter (id))
                plainDefault = parameter->convertFrom0to1 (parameter->getDefaultValue());
            else
                jassertfalse;
        },
        defaults);
    return defaults;
}
} // namespace tarvo
