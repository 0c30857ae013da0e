#pragma once

#include <JuceHeader.h>

// Shadows take an offset (dx, dy) and a blur radius in pixels; a radius of 0.5 or less gives a
// hard, unblurred shadow in the colour, which then stays set on the Graphics. With cached, the
// blurred mask is kept in the image cache (ui/ImageCache) and reused whenever the same shape sits at
// the same place within its whole pixels: for shapes that recur on every paint (keys), not for ones
// that move.
namespace tarvo::ui
{
// A shadow of path under it: path moved by (dx, dy), filled or blurred. path itself is not filled.
void dropShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy,
                 float radius, bool cached = false);

// A shadow falling inside path: clipped to path, the area outside path moved by (dx, dy) is
// shaded. Positive dy darkens the top inside edge (light from above).
void innerShadow (juce::Graphics& g, const juce::Path& path, juce::Colour colour, float dx, float dy,
                  float radius, bool cached = false);

// innerShadow for the rounded rectangle (r, corner). A positive spread shrinks the hole (a wider
// band all round); a negative one widens it so that only the offset side shows a band.
void roundedInnerShadow (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour,
                         float dx, float dy, float radius, float spread);
} // namespace tarvo::ui
