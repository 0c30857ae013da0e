#pragma once

#include <JuceHeader.h>

// Cached layers are rendered at the physical pixel scale of the Graphics that draws them. Drawn
// through Graphics::drawImage into their logical size, JUCE's software renderer resamples them on
// every paint whenever the device position is not a whole pixel (a window at 128 % or 150 %). This
// draws such an image, made for the logical area, one image pixel to one device pixel, its top-left
// at the device pixel nearest to the area's: the renderer's untransformed blit, whatever the scale
// of 1 or more. Below a scale of 1 (a reduced snapshot) it is stretched into the area as before.
namespace tarvo::ui
{
void drawPixelAligned (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> logicalArea);
} // namespace tarvo::ui
