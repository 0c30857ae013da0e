#pragma once

#include <JuceHeader.h>

#include "parameters/ParameterTable.h"

#include <array>
#include <atomic>

namespace tarvo
{
// One field per parameter, in the parameter table's (host) order. With Field = std::atomic<float>*
// it holds the value handle of every parameter, taken once when the processor is built: the audio
// thread reads parameters only through these, one atomic load each, no lookup by id. With
// Field = float it holds plain values (dB, ms, choice index, 0/1 ...).
template <typename Field>
struct PerParameter
{
    std::array<Field, numParameters> fields {};

    Field& operator[] (std::size_t row) { return fields[row]; }
    const Field& operator[] (std::size_t row) const { return fields[row]; }

    // The field of one parameter, picked while compiling: values.of<paramIds::mix>().
    template <const char* id>
    Field& of() { return fields[parameterIndex<id>]; }
    template <const char* id>
    const Field& of() const { return fields[parameterIndex<id>]; }
};

using ParameterHandles = PerParameter<std::atomic<float>*>;
using ParameterValues = PerParameter<float>;

ParameterHandles takeParameterHandles (juce::AudioProcessorValueTreeState&);

// The plain default value of every parameter.
ParameterValues takeParameterDefaults (juce::AudioProcessorValueTreeState&);
} // namespace tarvo
