#pragma once

#include <JuceHeader.h>

// The colour grade that gives each era's hardware its own metal tint: era 0 ("Rev A") a cool
// blue-grey, era 1 ("Rev D/LN") none, era 2 ("Rev F") a darker, flatter warm grey, era 3 ("AE") a
// warm grey. Any other era returns the colour unchanged; alpha always passes through.
namespace tarvo::ui
{
juce::Colour eraTint (juce::Colour colour, int era);
} // namespace tarvo::ui
