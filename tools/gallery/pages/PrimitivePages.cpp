// Pages of the paint primitives: palette, gradients, shadows, panel light, dial geometry and the
// small hardware details.
#include "tools/gallery/GalleryPage.h"

#include "ui/DialGeometry.h"
#include "ui/Gradients.h"
#include "ui/HardwareDetails.h"
#include "ui/Palette.h"
#include "ui/PanelLight.h"
#include "ui/Shadows.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
// face fills every box, peg and the dial ring on these pages, so only the effect under test
// changes between cells.
const juce::Colour face { tarvo::gallery::grounds::plateFace };
const juce::Colour dropShade { 0xcc000000 };  // the shadows shown, strong enough to read
const juce::Colour innerShade { 0xe0000000 };
const juce::Colour lightPanel { 0xff8c8f8e }; // a lit panel the light and hardware pages lie on
const juce::Colour pegShadow { 0xb0000000 };

// A corner of 0 gives a plain rectangle. gradients_linear uses this so the gradient covers the
// whole box.
juce::Path roundedBox (juce::Rectangle<float> r, float corner = 6.0f)
{
    juce::Path path;
    path.addRoundedRectangle (r, corner);
    return path;
}

// The linear and radial pages share these three stops, so their cells differ only in angle or
// radius.
const std::vector<ui::GradientStop> threeStops {
    { 0.0f, juce::Colour (0xff1a1c1e) }, { 0.5f, ui::colours::signal }, { 1.0f, ui::colours::cream }
};
} // namespace

TARVO_GALLERY_PAGE (palette, "palette", 440, 90)
{
    paintBackground (g, 440, 90);
    const std::pair<const char*, juce::Colour> swatches[] = {
        { "cream eee4c8", ui::colours::cream }, { "muted bdb9af", ui::colours::muted },
        { "slate 2f3a40", ui::colours::slate }, { "signal b8412a", ui::colours::signal }
    };
    // Swatches are 100 wide on a 106 step, leaving a 6 px gap. The fourth swatch ends at 10 + 3 ×
    // 106 + 100 = 428, inside the 440 page.
    float x = 10.0f;
    for (const auto& [name, colour] : swatches)
    {
        g.setColour (colour);
        g.fillRect (x, 10.0f, 100.0f, 50.0f);
        caption (g, name, x, 66.0f);
        x += 106.0f;
    }
}

TARVO_GALLERY_PAGE (gradients_linear, "gradients-linear", 440, 110)
{
    paintBackground (g, 440, 110);
    float x = 10.0f;
    for (const auto angle : { 0.0f, 45.0f, 90.0f, 180.0f })
    {
        const juce::Rectangle<float> r (x, 10.0f, 96.0f, 70.0f);
        // The filled path and the gradient bounds are the same rectangle, so the angle is measured
        // over exactly the area shown.
        ui::fillLinear (g, roundedBox (r, 0.0f), r, angle, threeStops);
        caption (g, "angle " + juce::String (angle, 0), x, 86.0f);
        x += 106.0f;
    }
}

TARVO_GALLERY_PAGE (gradients_radial, "gradients-radial", 330, 110)
{
    paintBackground (g, 330, 110);
    float x = 10.0f;
    for (const auto radius : { 20.0f, 35.0f, 50.0f })
    {
        const juce::Rectangle<float> r (x, 10.0f, 70.0f, 70.0f);
        juce::Path disc;
        disc.addEllipse (r);
        // The gradient centre sits 12 px left of and above the disc centre. The radii 20, 35 and
        // 50 can be compared with the disc's own radius of 35.
        ui::fillRadial (g, disc, r.getCentre() - juce::Point<float> (12.0f, 12.0f), radius, threeStops);
        caption (g, "radius " + juce::String (radius, 0), x, 86.0f);
        x += 106.0f;
    }
}

TARVO_GALLERY_PAGE (shadows_drop, "shadows-drop", 440, 110)
{
    paintBackground (g, 440, 110);
    const std::pair<float, const char*> radii[] = {
        { 0.5f, "hard r 0.5" }, { 0.6f, "r 0.6 (1)" }, { 3.0f, "r 3" }, { 8.0f, "r 8" }
    };
    float x = 14.0f;
    for (const auto& [radius, name] : radii)
    {
        const auto box = roundedBox ({ x, 14.0f, 80.0f, 56.0f });
        // The shadow is drawn before the face, offset 3 right and 5 down. The box then covers the
        // shadow under itself and leaves only the cast part visible.
        ui::dropShadow (g, box, dropShade, 3.0f, 5.0f, radius);
        g.setColour (face);
        g.fillPath (box);
        caption (g, name, x, 86.0f);
        x += 106.0f;
    }
}

TARVO_GALLERY_PAGE (shadows_inner, "shadows-inner", 440, 110)
{
    paintBackground (g, 440, 110);
    struct Case { float dy, radius; const char* name; };
    const Case cases[] = { { 3.0f, 4.0f, "dy 3 r 4" }, { -3.0f, 4.0f, "dy -3 r 4" },
                           { 2.0f, 0.5f, "dy 2 hard" }, { 0.0f, 0.0f, "all 0: edge" } };
    float x = 14.0f;
    for (const auto& c : cases)
    {
        juce::Path blob;
        blob.addEllipse (x, 14.0f, 80.0f, 56.0f);
        g.setColour (face);
        g.fillPath (blob);
        // The shade is painted after the fill so it lies on top of the blob. The x offset stays 0,
        // so positive and negative dy move the shade between the top and bottom edges.
        ui::innerShadow (g, blob, innerShade, 0.0f, c.dy, c.radius);
        caption (g, c.name, x, 86.0f);
        x += 106.0f;
    }
}

TARVO_GALLERY_PAGE (shadows_rounded_inner, "shadows-rounded-inner", 440, 110)
{
    paintBackground (g, 440, 110);
    struct Case { float spread; const char* name; };
    const Case cases[] = { { -1.0f, "spread -1" }, { 0.0f, "spread 0" }, { 6.0f, "spread 6" },
                           { 40.0f, "spread 40: all" } };
    float x = 14.0f;
    for (const auto& c : cases)
    {
        const juce::Rectangle<float> r (x, 14.0f, 80.0f, 56.0f);
        g.setColour (face);
        g.fillRoundedRectangle (r, 6.0f);
        // The corner of 6 matches the fill. The offset (0, 4) and radius 4 are fixed, so only the
        // spread changes. A spread of 40 is more than half the box's 56 height.
        ui::roundedInnerShadow (g, r, 6.0f, innerShade, 0.0f, 4.0f, 4.0f, c.spread);
        caption (g, c.name, x, 86.0f);
        x += 106.0f;
    }
}

// The faceplate (900 x 230) seen from the light at (330, -70): pegs cast their shadows away from it.
TARVO_GALLERY_PAGE (panel_light, "panel-light", 900, 230)
{
    g.setColour (lightPanel);
    g.fillRect (0, 0, 900, 230);
    // Rows fall at y 30, 90, 150 and 210, and columns at x 30 to 870 in steps of 60. That gives 4
    // × 15 = 60 pegs, each a 14 px box centred on its grid point.
    for (float y = 30.0f; y < 230.0f; y += 60.0f)
    {
        for (float x = 30.0f; x < 900.0f; x += 60.0f)
        {
            const auto peg = roundedBox ({ x - 7.0f, y - 7.0f, 14.0f, 14.0f }, 3.0f);
            // Each peg's shadow offset comes from its own centre, so the shadow direction and
            // length change across the panel. The shadow is drawn before the peg covers it.
            const auto o = ui::lightOffset ({ x, y });
            ui::dropShadow (g, peg, pegShadow, o.x, o.y, 1.5f);
            g.setColour (face);
            g.fillPath (peg);
        }
    }
    g.setColour (ui::colours::signal);
    // The vertical line at x 330 marks the light's x, so shadows on either side can be checked
    // against it.
    g.drawLine (330.0f, 0.0f, 330.0f, 230.0f, 1.0f);
    caption (g, "light x 330 (y -70, above the panel)", 336.0f, 4.0f);
}

TARVO_GALLERY_PAGE (dial_geometry, "dial-geometry", 220, 130)
{
    paintBackground (g, 220, 130);
    const juce::Point<float> centre (110.0f, 68.0f);
    g.setColour (face);
    g.drawEllipse (centre.x - 40.0f, centre.y - 40.0f, 80.0f, 80.0f, 1.0f);
    // Eleven ticks at values 0, 0.1 … 1 run from radius 44 to 54, outside the ring of radius 40.
    // The two end ticks are coloured signal to mark the ends of the travel.
    for (int i = 0; i <= 10; ++i)
    {
        const auto angle = ui::dialAngle ((float) i / 10.0f);
        g.setColour (i == 0 || i == 10 ? ui::colours::signal : ui::colours::cream);
        g.drawLine ({ ui::pointOnDial (centre, 44.0f, angle), ui::pointOnDial (centre, 54.0f, angle) }, 1.5f);
    }
    g.setColour (ui::colours::cream);
    // A pointer of length 36 at value 0.5 shows where the middle of the travel points.
    g.drawLine ({ centre, ui::pointOnDial (centre, 36.0f, ui::dialAngle (0.5f)) }, 2.0f);
    caption (g, "0 .. 1 over 270 deg; 0.5 up", 6.0f, 116.0f);
}

TARVO_GALLERY_PAGE (hardware_details, "hardware-details", 330, 240)
{
    g.setColour (lightPanel);
    g.fillRect (0, 0, 330, 240);
    ui::paintSlotAt (g, 20.0f);
    ui::paintSlot (g, { 70.0f, 64.0f, 30.0f, 22.0f });
    ui::paintScrew (g, 130.0f, 20.0f);
    ui::paintScrew (g, 160.0f, 20.0f);
    g.setColour (ui::colours::slate);
    // The same hourglass is drawn at 40 × 56 and at half that size, 20 × 28, to compare scaling.
    g.fillPath (ui::hourglassPath ({ 130.0f, 64.0f, 40.0f, 56.0f }));
    g.setColour (ui::colours::signal);
    g.fillPath (ui::hourglassPath ({ 190.0f, 64.0f, 20.0f, 28.0f }));
    caption (g, "slot 30x152 at x 20, slot 30x22, screws, hourglass", 10.0f, 224.0f);
}

// The screw head and the top of the short slot at 5 times their size, to judge the shading.
TARVO_GALLERY_PAGE (hardware_details_zoom, "hardware-details-zoom", 400, 190)
{
    g.setColour (lightPanel);
    g.fillRect (0, 0, 400, 190);
    // The saved state undoes the scale at the end of the block. Under the 5× scale, the screw at
    // (4, 4) lands near (20, 20). The slot at (30, 6), 30 × 22, covers x 150 to 300 and y 30 to
    // 140 of the 400 × 190 page.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (5.0f));
    ui::paintScrew (g, 4.0f, 4.0f);
    ui::paintSlot (g, { 30.0f, 6.0f, 30.0f, 22.0f });
}
