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
const juce::Colour umber { 0xff1d1a10 };  // darkest ink: legends on light keys, the tooltip's text

// The amber of everything lit or chosen: ticks, outlines, selections, the values shown in amber.
namespace amber
{
const juce::Colour light { 0xffffb25a }; // the light itself: tick bars, outlines, glows, selections
const juce::Colour ink { 0xffffd9a0 };   // text and marks drawn in the light's colour
const juce::Colour chosen { 0xffffe2b4 }; // the name of the chosen entry in menus and the browser
} // namespace amber

// Text of cards, plates and notices.
namespace text
{
const juce::Colour body { 0xffd6dad6 };  // running text of notices, plates and the guide
const juce::Colour label { 0xffa3aaa8 }; // small grey labels and secondary lines
const juce::Colour bright { 0xfff1f3ef };      // values that stand out on a card or plate
const juce::Colour row { 0xffe6e0cc };         // menu rows and the text typed into the search field
const juce::Colour caption { 0xffc9c3b0 };     // section headings of menus, the browser's labels
const juce::Colour placeholder { 0xff8f8a7c }; // the hint shown in an empty search field
const juce::Colour legend { 0xffd8d2c2 };      // legends beside and on keys that are not lit
} // namespace text

// Black at the strengths the drop shadows, inner shadows and dark under-copies use.
namespace shadow
{
const juce::Colour soft { 0x73000000 };   // 45 %: wells, card drops
const juce::Colour medium { 0x8f000000 }; // 56 %: pressed keys, dark lips
const juce::Colour deep { 0x99000000 };   // 60 %: under-copies of text, seat rings
const juce::Colour heavy { 0xcc000000 };  // 80 %: engraving shade, housings and levers
const juce::Colour cast { 0x8c000000 };      // 55 %: what a housing, selector or card casts on the panel
const juce::Colour chosenRow { 0x38000000 }; // 22 %: the ground of the chosen row of menus and the browser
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

// The glass of cards and plates laid over the editor: opaque here, each plate takes its own alpha.
namespace plate
{
const juce::Colour top { 0xff1e2327 };    // the body's top
const juce::Colour bottom { 0xff0c0e10 }; // the body's bottom, and the ground of fields typed into
const juce::Colour aboutTop { top.withAlpha ((juce::uint8) 0x7a) }; // the about card's glass
const juce::Colour aboutBottom { bottom.withAlpha ((juce::uint8) 0xa8) };
const juce::Colour aboutSheen { 0x24ffffff };
} // namespace plate

// The small bubbles that name what the pointer is over: opaque here, each takes its own alpha.
namespace bubble
{
const juce::Colour top { 0xff46525c };    // the body's top
const juce::Colour bottom { 0xff262e35 }; // the body's bottom, and a pointer under it
const juce::Colour rim { 0xff0b0d0f };
} // namespace bubble

// The dark veils between the editor and what is laid over it.
namespace veil
{
const juce::Colour plate { 0x800a0c0e }; // under the about, notice and update plates; the preset plate's at its own alpha
const juce::Colour guide { 0x8c0a0c0e }; // under the quick guide's steps
} // namespace veil

// The warm white of the panel light, pooled on the faceplate and on the strip below it.
namespace light
{
const juce::Colour pool { 0xfffff4dc };
} // namespace light

// The maker's red of the logo key and the about card's badge.
namespace brand
{
const juce::Colour red { 0xffcd5238 };
const juce::Colour redDeep { 0xffa3361f }; // the bottom of the logo key's gradient
const juce::Colour redShade { 0xff6e1e10 }; // the logo key's side and the badge's base
const juce::Colour logoInk { 0xd9f4f1ea };  // the logo drawn on the badge
} // namespace brand
} // namespace tarvo::ui::colours
