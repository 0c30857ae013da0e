#pragma once

#include <JuceHeader.h>

#include <functional>
#include <optional>

// Soft drawings that look the same on every paint (blurred shadows, glows, resampled textures) cost
// far more per device pixel than a blit, and at 150 or 200 % the renderer resamples them on every
// paint. A sprite is such a drawing rendered once at the device pixels, at the sub-pixel phase where
// it lands, onto a clear image kept in the image cache; every later paint blits that image one pixel
// to one device pixel. A drawing blended onto a clear image and the image blended over the window
// give the pixels of the drawing blended directly, wherever the clip covers whole device pixels.
namespace tarvo::ui
{
// The transform from g's coordinates to the device pixels of its software renderer; nothing for
// other contexts.
std::optional<juce::AffineTransform> deviceTransform (juce::Graphics& g);

// Draws what paint draws inside area (g's coordinates) from a cached colour image. The key names
// the drawing: equal keys paint equal pixels at the same area. paint must not depend on g's clip.
// Where g is no software renderer, is rotated or scales below 1, paint draws directly.
void drawSprite (juce::Graphics& g, const juce::String& key, juce::Rectangle<float> area,
                 const std::function<void (juce::Graphics&)>& paint);

// The same for a drawing in one colour: paint draws in the colour it is given; the sprite is a
// single-channel mask (paint in white) filled with colour, so one mask serves every colour.
void drawMaskSprite (juce::Graphics& g, const juce::String& key, juce::Rectangle<float> area, juce::Colour colour,
                     const std::function<void (juce::Graphics&, juce::Colour)>& paint);
} // namespace tarvo::ui
