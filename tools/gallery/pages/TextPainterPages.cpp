// Pages of the text painters and dial scales: anchored lines, panel labels and engraved printing
// on every era, and small and large scales with and without engraving.
#include "tools/gallery/GalleryPage.h"

#include "ui/DialScale.h"
#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
const juce::Colour boxOutline { 0x40ffffff };      // the box a text is measured into
const juce::Colour knobFace { 0xff2a2c2e };        // a plain knob inside each scale
const juce::Colour engravedKnobFace { 0xff141516 };

// The gradient runs from top at r's top edge to bottom at r's bottom edge. Both points share x 0,
// which does not matter because a vertical gradient changes only with y.
void fillVertical (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour top, juce::Colour bottom)
{
    g.setGradientFill (juce::ColourGradient (top, 0.0f, r.getY(), bottom, 0.0f, r.getBottom(), false));
    g.fillRect (r);
}
} // namespace

TARVO_GALLERY_PAGE (text_anchors, "text-anchors", 300, 120)
{
    paintBackground (g, 300, 120);
    const auto f = ui::font (ui::Face::barlowCondensedBold, 14.0f, 0.0f);
    const float x = 150.0f;
    g.setColour (tarvo::ui::colours::signal);
    g.fillRect (x, 6.0f, 1.0f, 96.0f);
    // The outline assumes a layout for each anchor: 0 starts the text at x, 1 centres it on x, and
    // 2 ends it at x. The outline is the measured width plus 4, and the signal line at x 150 marks
    // the anchor point.
    for (int anchor = 0; anchor < 3; ++anchor)
    {
        // The three rows sit at y 10, 40 and 70, each 20 high, with a 10 px gap between them.
        const auto y = 10.0f + 30.0f * (float) anchor;
        const auto width = ui::textLineWidth (f, "THRESHOLD -12");
        const auto left = anchor == 0 ? x : anchor == 1 ? x - 0.5f * width : x - width;
        g.setColour (boxOutline);
        g.drawRect (juce::Rectangle<float> (left, y, width + 4.0f, 20.0f), 1.0f);
        ui::drawText (g, "THRESHOLD -12", x, y, 20.0f, anchor, f, ui::colours::cream);
        caption (g, "anchor " + juce::String (anchor), 10.0f, y + 5.0f);
    }
}

TARVO_GALLERY_PAGE (panel_labels, "panel-labels", 480, 60)
{
    for (int era = 0; era < ui::numEras; ++era)
    {
        const auto& style = ui::panelStyle (era);
        // Each era gets a 120 px column. The 480-wide page holds four columns.
        const juce::Rectangle<float> panel (120.0f * (float) era, 0.0f, 120.0f, 60.0f);
        fillVertical (g, panel, style.panelTop, style.panelBottom);
        ui::drawLabel (g, "INPUT GAIN", panel.getX() + 12.0f, 14.0f, style);
        ui::drawLabel (g, "ERA " + juce::String (era), panel.getX() + 12.0f, 34.0f, style);
    }
}

TARVO_GALLERY_PAGE (engraved_text, "engraved-text", 560, 80)
{
    for (int era = 0; era < ui::numEras; ++era)
    {
        const auto& skin = ui::eraSkin (era);
        const juce::Rectangle<float> plate (140.0f * (float) era, 0.0f, 140.0f, 80.0f);
        fillVertical (g, plate, skin.plateTop, skin.plateBottom);
        // Anchor 1 centres both lines on the plate's centre x. The title is decoded from UTF-8
        // bytes before it is printed.
        ui::drawEngravedText (g, "RATIO", plate.getCentreX(), 12.0f, 20.0f, 1, ui::font (ui::Face::barlowSemiBold, 16.0f, 0.08f), skin);
        ui::drawEngravedText (g, juce::String::fromUTF8 (skin.title), plate.getCentreX(), 44.0f, 16.0f, 1,
                              ui::font (ui::Face::barlowCondensedSemiBold, 10.0f, 0.06f), skin);
    }
}

TARVO_GALLERY_PAGE (dial_scales, "dial-scales", 600, 200)
{
    paintBackground (g, 600, 200);
    const juce::StringArray five { "1", "2", "4", "8", juce::String::fromUTF8 ("\xe2\x88\x9e") };
    const juce::StringArray gaps { "0", "", "5", "", "10" };
    const juce::StringArray two { "MIN", "MAX" };
    const juce::StringArray one { "ONLY" };
    struct Scale { const juce::StringArray* labels; int positions; const char* name; };
    // These cases cover five labels, empty strings between labels, two labels with 11 positions,
    // and a single label. Centres step 150 from 75, giving 75, 225, 375 and 525. The knob's 28
    // radius equals the scale radius.
    const Scale scales[] = { { &five, 0, "5 labels" }, { &gaps, 0, "empty labels" }, { &two, 11, "2 labels, 11 pos" },
                             { &one, 0, "1 label" } };
    float x = 75.0f;
    for (const auto& s : scales)
    {
        const juce::Point<float> centre (x, 90.0f);
        g.setColour (knobFace);
        g.fillEllipse (juce::Rectangle<float> (56.0f, 56.0f).withCentre (centre));
        ui::drawScale (g, centre, 28.0f, *s.labels, s.positions, false, ui::colours::cream, nullptr);
        caption (g, s.name, x - 40.0f, 170.0f);
        x += 150.0f;
    }
}

TARVO_GALLERY_PAGE (dial_scales_engraved, "dial-scales-engraved", 760, 220)
{
    const juce::StringArray ratios { "4", "8", "12", "20", juce::String::fromUTF8 ("\xe2\x88\x9e") };
    for (int era = 0; era < ui::numEras; ++era)
    {
        const auto& skin = ui::eraSkin (era);
        const juce::Rectangle<float> plate (190.0f * (float) era, 0.0f, 190.0f, 220.0f);
        fillVertical (g, plate, skin.plateTop, skin.plateBottom);
        // The scale is drawn before the knob. The 88 px knob, radius 44 like the scale, then
        // covers whatever the scale paints inside that circle. Four 190 px plates fill the 760
        // page.
        ui::drawScale (g, { plate.getCentreX(), 110.0f }, 44.0f, ratios, 0, true, skin.legend, &skin);
        g.setColour (engravedKnobFace);
        g.fillEllipse (juce::Rectangle<float> (88.0f, 88.0f).withCentre ({ plate.getCentreX(), 110.0f }));
    }
}
