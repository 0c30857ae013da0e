#pragma once

#include <JuceHeader.h>

// The named colours of the editor (opaque ARGB), grouped by what they are. A translucent use takes
// the named colour withAlpha (a byte, so the ARGB is exact).
namespace tarvo::ui::colours
{
// Ink and accents shared by the toolkit.
const juce::Colour cream { 0xffeee4c8 };  // light ink on dark faces, headings of cards and plates
const juce::Colour muted { 0xffbdb9af };  // tool-button text
const juce::Colour slate { 0xff2f3a40 };  // dark ink on lit cream faces, black-face band ink
const juce::Colour signal { 0xffb8412a }; // red accent of toolbar and faceplate

// The amber of everything lit or chosen: ticks, outlines, selections, the values shown in amber.
namespace amber
{
const juce::Colour light { 0xffffb25a }; // the light itself: tick bars, outlines, glows, selections
const juce::Colour ink { 0xffffd9a0 };   // text and marks drawn in the light's colour
} // namespace amber

// Text of cards, plates and notices.
namespace text
{
const juce::Colour body { 0xffd6dad6 };  // running text of notices, plates and the guide
const juce::Colour label { 0xffa3aaa8 }; // small grey labels and secondary lines
} // namespace text

// Black at the strengths the drop shadows, inner shadows and dark under-copies use.
namespace shadow
{
const juce::Colour soft { 0x73000000 };   // 45 %: wells, card drops
const juce::Colour medium { 0x8f000000 }; // 56 %: pressed keys, dark lips
const juce::Colour deep { 0x99000000 };   // 60 %: under-copies of text, seat rings
const juce::Colour heavy { 0xcc000000 };  // 80 %: engraving shade, housings and levers
} // namespace shadow

// White at the strengths of edges that catch the light.
namespace highlight
{
const juce::Colour lip { 0x30ffffff };   // a lower lip or rim catching the light
const juce::Colour faint { 0x26ffffff }; // thin rules, outlines of things not chosen
} // namespace highlight

// The blacks behind and under the hardware.
namespace panel
{
const juce::Colour background { 0xff0a0a0b }; // the window behind the rack
const juce::Colour well { 0xff050506 };       // the cut-outs keys and screws sit in
} // namespace panel

// The maker's red of the logo key and the about card's badge.
namespace brand
{
const juce::Colour red { 0xffcd5238 };
const juce::Colour redDeep { 0xffa3361f }; // the bottom of the logo key's gradient
} // namespace brand
} // namespace tarvo::ui::colours
