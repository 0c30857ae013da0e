/*
 * Gives the offset of a cast shadow, pointing away from the panel light and lengthening with
 * distance.
 */
#include "ui/PanelLight.h"

#include <cmath>

namespace tarvo::ui
{
juce::Point<float> lightOffset (juce::Point<float> p)
{
    const auto v = p - panelLightPosition;
    const auto distance = std::hypot (v.x, v.y);
    // The length is 2.6 px at a distance of 260 and 3.6 px at 520.
    const auto length = distance / 260.0f + 1.6f;
    return v / distance * length;
}
} // namespace tarvo::ui
