#pragma once

#include <JuceHeader.h>

#include <cmath>

namespace tarvo::ui
{
// The pixel scale a cached control image is rendered at for a display of the given physical pixel
// scale: rounded up to the next quarter (0.01 below a quarter still counts as that quarter), 1..8.
// Quarter steps keep the number of cached sizes small while never drawing an image enlarged.
inline float cachedImageScale (float physicalPixelScale)
{
    const auto quarters = std::ceil (physicalPixelScale * 4.0f - 0.01f);
    return juce::jlimit (1.0f, 8.0f, quarters * 0.25f);
}
} // namespace tarvo::ui
