// Pages of the key and pointer painters: lamp keys, segment keys, key caps and knob pointers in
// every state.
#include "tools/gallery/GalleryPage.h"

#include "ui/KeyPainters.h"
#include "ui/KnobPointer.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
const juce::Colour segmentWell { 0xff0c0d0e }; // the dark well the segment keys sit in
const juce::Colour knobFace { 0xff8a8d90 };    // a plain knob under each pointer
} // namespace

TARVO_GALLERY_PAGE (lamp_keys, "lamp-keys", 220, 90)
{
    paintBackground (g, 220, 90);
    // A 38 x 30 button reduced by 6: a 26 x 18 face.
    ui::paintLampKey (g, { 26.0f, 26.0f, 26.0f, 18.0f }, false);
    caption (g, "off", 26.0f, 60.0f);
    ui::paintLampKey (g, { 96.0f, 26.0f, 26.0f, 18.0f }, true);
    caption (g, "on", 96.0f, 60.0f);
    ui::paintLampKey (g, { 160.0f, 20.0f, 40.0f, 30.0f }, true);
    caption (g, "on 40x30", 160.0f, 60.0f);
}

TARVO_GALLERY_PAGE (segment_keys, "segment-keys", 260, 80)
{
    paintBackground (g, 260, 80);
    g.setColour (segmentWell);
    // The well spans x 14 to 246. The four 52 px keys at 56 px steps run from 20 to 240, leaving 6
    // px of well on each side.
    g.fillRoundedRectangle (14.0f, 14.0f, 232.0f, 34.0f, 5.0f);
    for (int i = 0; i < 4; ++i)
        ui::paintSegmentKey (g, { 20.0f + 56.0f * (float) i, 20.0f, 52.0f, 22.0f }, i == 1);
    caption (g, "segments, the second selected", 20.0f, 56.0f);
}

TARVO_GALLERY_PAGE (key_caps, "key-caps", 420, 110)
{
    paintBackground (g, 420, 110);
    struct State { bool on, red, deep; const char* name; };
    const State states[] = { { false, false, false, "up" },      { true, false, false, "on" },
                             { true, true, false, "on red" },    { false, false, true, "up deep" },
                             { true, false, true, "on deep" },   { false, false, false, "4 px wide" } };
    float x = 16.0f;
    for (const auto& s : states)
    {
        // The last entry is picked out by comparing its name, not by a flag. Its cap is 4 px wide
        // and shifted 20 px into its 46 px slot.
        const auto narrow = juce::String (s.name) == "4 px wide";
        ui::paintKeyCap (g, { x + (narrow ? 20.0f : 0.0f), 20.0f, narrow ? 4.0f : 46.0f, 46.0f }, s.on, s.red, s.deep);
        caption (g, s.name, x, 80.0f);
        // Each slot is 66 px: a 46 px cap plus a 20 px gap.
        x += 66.0f;
    }
}

TARVO_GALLERY_PAGE (knob_pointers, "knob-pointers", 460, 120)
{
    paintBackground (g, 460, 120);
    struct Pointer { float radius, position; const char* name; };
    // One position lies above 1, so the page records what the painter draws for a value outside 0
    // to 1.
    const Pointer pointers[] = { { 20.0f, 0.0f, "r20 pos 0" },   { 20.0f, 0.5f, "r20 pos 0.5" },
                                 { 20.0f, 1.0f, "r20 pos 1" },   { 30.0f, 0.25f, "r30 pos 0.25" },
                                 { 30.0f, 1.4f, "r30 pos 1.4" } };
    float x = 46.0f;
    for (const auto& p : pointers)
    {
        const juce::Point<float> centre (x, 50.0f);
        g.setColour (knobFace);
        // A plain disc with the pointer's radius is drawn first, centred on the same point as the
        // pointer.
        g.fillEllipse (juce::Rectangle<float> (2.0f * p.radius, 2.0f * p.radius).withCentre (centre));
        ui::paintKnobPointer (g, centre, p.radius, p.position);
        caption (g, p.name, x - 30.0f, 96.0f);
        x += 88.0f;
    }
}
