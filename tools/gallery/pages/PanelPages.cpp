// Pages of the hardware panels: the painting routines, the strip's and the drawer's cached
// pictures per era, and the panel keys in their states.
#include "tools/gallery/GalleryPage.h"

#include "editor/LensKey.h"
#include "editor/PanelPainting.h"
#include "editor/PanelPicture.h"
#include "editor/StereoModeLabel.h"
#include "editor/UnitPicker.h"
#include "ui/EraSkins.h"
#include "ui/Palette.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
const juce::Colour flatGrey { 0xff5a5852 };    // the flat picture the shading pass works on
const juce::Colour glyphGround { 0xff1d1f22 }; // behind each line icon

// The scales the strip's and the drawer's knobs put into the pictures (one for each pair of knobs
// at one place; the drawer's LINK scale is drawn live).
editor::PanelArtwork stripArtwork()
{
    // The strip has a single scale entry: two numbers and a pair of labels, drawn into its cached
    // picture.
    return { "strip", editor::paintStripSurface, editor::stripCaptions(), { { 672.6f, 36.0f, { "0", "100" } } } };
}

// Ten scale entries for the drawer, in rows that share the second number 30, 94 or 158.
editor::PanelArtwork drawerArtwork()
{
    return { "drawer", editor::paintDrawerSurface, editor::drawerCaptions(),
             { { 136.8f, 30.0f, { "OFF", "500" } }, { 349.1f, 30.0f, { "-6", "+6" } },
               { 657.7f, 30.0f, { "OFF", "+6" } },  { 103.2f, 94.0f, { "0", "100" } },
               { 184.4f, 94.0f, { "0", "100" } },   { 372.4f, 94.0f, { "AUTO", "-6" } },
               { 453.9f, 94.0f, { "0", "100" } },   { 539.5f, 94.0f, { "0", "100" } },
               { 624.5f, 94.0f, { "OFF", "2" } },   { 650.2f, 158.0f, { "1", "2" } } } };
}

// Draws the cached picture once per era at 900 px wide, stacked down by height + 16. For the strip
// (height 73), era 2 starts at y 178. The page heights 4 x (73 + 16) and 4 x (194 + 16) fit only
// while ui::numEras is 4.
void paintPicturePerEra (juce::Graphics& g, const editor::PanelArtwork& artwork, int height)
{
    for (int era = 0; era < ui::numEras; ++era)
    {
        // The saved state undoes each era's translation, so the offsets do not add up across
        // iterations.
        juce::Graphics::ScopedSaveState state (g);
        g.addTransform (juce::AffineTransform::translation (0.0f, (float) (era * (height + 16))));
        editor::paintCachedPanel (g, artwork, era, 900, height);
    }
}
} // namespace

TARVO_GALLERY_PAGE (panel_strip_eras, "panel-strip-eras", 900, 4 * (73 + 16))
{
    paintBackground (g, 900, 4 * (73 + 16));
    paintPicturePerEra (g, stripArtwork(), 73);
}

TARVO_GALLERY_PAGE (panel_drawer_eras, "panel-drawer-eras", 900, 4 * (194 + 16))
{
    paintBackground (g, 900, 4 * (194 + 16));
    paintPicturePerEra (g, drawerArtwork(), 194);
}

TARVO_GALLERY_PAGE (panel_painting, "panel-painting", 520, 200)
{
    paintBackground (g, 520, 200);
    // A ribbed panel in the era-1 style, with one horizontal and one vertical engraved line drawn
    // over it.
    editor::paintRibbedPanel (g, { 10.0f, 10.0f, 240.0f, 80.0f }, ui::panelStyle (1), 0.027f, 0.04f);
    editor::engravedHLine (g, 20.0f, 50.0f, 220.0f);
    editor::engravedVLine (g, 130.0f, 20.0f, 60.0f);
    caption (g, "ribbed era 1, engraved lines", 10.0f, 96.0f);

    // The shading pass over a flat grey picture: bands at 66-80 % and 83.5-98.5 %.
    juce::Image flat (juce::Image::ARGB, 240, 80, true, juce::SoftwareImageType());
    // The image starts cleared and is filled with one flat colour, so any variation after
    // shadePanelImage comes from the shading pass alone.
    juce::Graphics (flat).fillAll (flatGrey);
    editor::shadePanelImage (flat, -1);
    g.drawImage (flat, { 270.0f, 10.0f, 240.0f, 80.0f });
    caption (g, "shading over flat grey", 270.0f, 96.0f);

    // Each entry is a UTF-8 byte string passed to drawGlyph as it stands. The last is plain text,
    // drawn the same way for comparison.
    const char* glyphs[] = { "\xe2\x9f\xb2", "\xe2\x86\xb6", "\xe2\x86\xb7", "\xe2\x98\xb0",
                             "\xe2\x96\xbe", "\xe2\x96\xb4", "\xe2\x98\x85", "\xe2\x8c\x95", "A?" };
    float x = 10.0f;
    // Each glyph gets its own 28 x 24 cell on glyphGround, stepping 34 px, so the ninth cell ends
    // at 10 + 8 x 34 + 28 = 310.
    for (auto* glyph : glyphs)
    {
        g.setColour (glyphGround);
        g.fillRect (x, 120.0f, 28.0f, 24.0f);
        editor::drawGlyph (g, { x, 120.0f, 28.0f, 24.0f }, tarvo::ui::colours::muted, glyph, 15.0f);
        x += 34.0f;
    }
    caption (g, "icon glyphs at 15 px, then plain text", 10.0f, 150.0f);
}

TARVO_GALLERY_PAGE (panel_keys, "panel-keys", 420, 120)
{
    paintBackground (g, 420, 120);
    // Two keys with the same label. Only `on` is toggled, and without notifying listeners.
    editor::LensKey off ("UNIT LINK"), on ("UNIT LINK");
    on.setToggleState (true, juce::dontSendNotification);
    tarvo::gallery::paintComponent (g, off, { 10, 14, 59, 26 });
    tarvo::gallery::paintComponent (g, on, { 80, 14, 59, 26 });
    caption (g, "UNIT LINK off / on", 10.0f, 46.0f);

    struct Picker { bool u1, u2, available, locked; const char* name; };
    // Four picker states: unit 2 unavailable, both units, unit 2 alone, and locked with unit 1.
    const Picker pickers[] = { { true, false, false, false, "dual off" }, { true, true, true, false, "U1+U2" },
                               { false, true, true, false, "U2" }, { true, false, true, true, "linked" } };
    int px = 160;
    for (const auto& p : pickers)
    {
        editor::UnitPicker picker;
        picker.unit1 = p.u1;
        picker.unit2 = p.u2;
        picker.unit2Available = p.available;
        picker.locked = p.locked;
        tarvo::gallery::paintComponent (g, picker, { px, 14, 57, 25 });
        caption (g, p.name, (float) px, 46.0f);
        px += 64;
    }

    for (int m = 0; m < 2; ++m)
    {
        editor::StereoModeLabel label;
        label.midSide = m == 1;
        // Both labels get an era provider that returns 1, so only midSide differs between them.
        label.eraProvider = [] { return 1; };
        tarvo::gallery::paintComponent (g, label, { 10 + 60 * m, 70, 42, 30 });
    }
    caption (g, "stereo mode L/R, M/S", 130.0f, 84.0f);
}

// The real strip and drawer bound to a processor, one era and one state per row.
#include "editor/AdvancedDrawer.h"
#include "editor/Strip.h"
#include "processor/TarvoProcessor.h"
#include "ui/ValueBubble.h"

namespace
{
// Converts a plain value into the parameter's 0 to 1 range and sets it through
// setValueNotifyingHost, so the parameter's listeners are told of the change. The id must name an
// existing parameter.
void setPlain (TarvoProcessor& processor, const char* id, float plain)
{
    auto* p = processor.parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (plain));
}

struct PanelState
{
    int era;
    float dualUnit, unitLink, stereoMode, stereoEdit;
    const char* name;
};

// Fields are era, dual unit, unit link, stereo mode and stereo edit, all as plain parameter
// values.
const PanelState panelStates[] = { { 0, 0, 1, 0, 1, "era 0, defaults" },
                                   { 1, 1, 0, 2, 0, "era 1 (unit 2), SER unlinked, M/S editing MID" },
                                   { 2, 2, 1, 1, 2, "era 2 (unit 2), PAR linked, Dual Mono editing RIGHT" },
                                   { 3, 0, 0, 0, 1, "era 3, Link, drawer open" } };

template <typename PanelType>
void paintPanelStates (juce::Graphics& g, int height)
{
    for (size_t row = 0; row < std::size (panelStates); ++row)
    {
        const auto& s = panelStates[row];
        // A fresh processor and bubble for each row, so one row's parameter values never carry
        // into the next.
        TarvoProcessor processor;
        ui::ValueBubble bubble;
        // With dual unit above 0 the era goes to "era2", otherwise to "era". Rows 2 and 3 set era2
        // to 1 and 2; rows 1 and 4 set era to 0 and 3.
        setPlain (processor, s.dualUnit > 0 ? "era2" : "era", (float) s.era);
        setPlain (processor, "dualUnit", s.dualUnit);
        setPlain (processor, "unitLink", s.unitLink);
        setPlain (processor, "stereoMode", s.stereoMode);
        setPlain (processor, "stereoEdit", s.stereoEdit);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // attachment updates
        PanelType panel (processor, bubble);
        // Only the strip has setAdvancedOpen, and if constexpr keeps that call out of the
        // AdvancedDrawer instantiation. Only the era-3 row opens the drawer.
        if constexpr (std::is_same_v<PanelType, editor::Strip>)
            panel.setAdvancedOpen (s.era == 3);
        // Rows are height + 20 apart, with the caption at the row's top and the panel 16 px below
        // it. For the drawer (194), row 1 starts at 214 and its panel at 230.
        const int y = (int) row * (height + 20);
        tarvo::gallery::paintComponent (g, panel, { 0, y + 16, 900, height });
        caption (g, s.name, 8.0f, (float) y + 2.0f);
    }
}
} // namespace

// The page height 4 x (73 + 20) matches the four rows of panelStates.
TARVO_GALLERY_PAGE (strip_states, "strip-states", 900, 4 * (73 + 20))
{
    paintBackground (g, 900, 4 * (73 + 20));
    paintPanelStates<editor::Strip> (g, 73);
}

TARVO_GALLERY_PAGE (drawer_states, "drawer-states", 900, 4 * (194 + 20))
{
    paintBackground (g, 900, 4 * (194 + 20));
    paintPanelStates<editor::AdvancedDrawer> (g, 194);
}
