#pragma once

#include "presets/FactoryPreset.h"

#include <gtest/gtest.h>

namespace tarvo::test
{
// The factory preset of that name; a test failure (and the first preset) when there is none.
inline const FactoryPreset& presetNamed (const juce::String& name)
{
    for (const auto& preset : factoryPresets())
        if (preset.name == name)
            return preset;
    ADD_FAILURE() << "no factory preset " << name;
    return factoryPresets().front();
}
} // namespace tarvo::test
