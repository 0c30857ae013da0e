#pragma once

#include <JuceHeader.h>

// The toolkit's shared ink and accent colours (opaque ARGB).
namespace tarvo::ui::colours
{
const juce::Colour cream { 0xffeee4c8 };  // light ink on dark faces
const juce::Colour muted { 0xffbdb9af };  // tool-button text
const juce::Colour slate { 0xff2f3a40 };  // dark ink on lit cream faces, black-face band ink
const juce::Colour signal { 0xffb8412a }; // red accent of toolbar and faceplate
} // namespace tarvo::ui::colours

namespace tarvo::ui
{
// An opaque 0xRRGGBB colour at the given alpha; the top byte of rgb is ignored.
inline juce::Colour colourFromRgb (juce::uint32 rgb, float alpha)
{
    return juce::Colour (0xff000000u | rgb).withAlpha (alpha);
}
} // namespace tarvo::ui
