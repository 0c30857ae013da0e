// The four era skins and panel styles side by side: plate gradient, legend, title, side band and
// ratio keys, and the panel beneath.
#include "tools/gallery/GalleryPage.h"

#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/TextPainters.h"

using namespace tarvo;

TARVO_GALLERY_PAGE (era_skins, "era-skins", 800, 200)
{
    // Each era gets a 200 px column, so four eras fill the 800 px page. The plate takes y 0 to 140
    // and the panel takes y 140 to 200.
    for (int era = 0; era < ui::numEras; ++era)
    {
        const auto& skin = ui::eraSkin (era);
        const auto& style = ui::panelStyle (era);
        const auto x = 200.0f * (float) era;

        // The gradient runs from y 0 to 140 in every column, so each plate shades over the same
        // height.
        g.setGradientFill (juce::ColourGradient (skin.plateTop, 0.0f, 0.0f, skin.plateBottom, 0.0f, 140.0f, false));
        g.fillRect (x, 0.0f, 200.0f, 140.0f);

        // The band uses a three-stop horizontal gradient across its 24 px: left colour, mid colour
        // at half, then right colour.
        juce::ColourGradient band (skin.bandLeft, x, 0.0f, skin.bandRight, x + 24.0f, 0.0f, false);
        band.addColour (0.5, skin.bandMid);
        g.setGradientFill (band);
        g.fillRect (x, 0.0f, 24.0f, 140.0f);
        ui::drawText (g, "T20", x + 12.0f, 8.0f, 14.0f, 1, ui::font (ui::Face::barlowCondensedBold, 11.0f, 0.0f), skin.bandInk);

        // The stripe under the keys is drawn only for skins that set colourBand, in the band's mid
        // colour at 80 % alpha.
        if (skin.colourBand)
        {
            g.setColour (skin.bandMid.withAlpha (0.8f));
            g.fillRect (x + 24.0f, 100.0f, 176.0f, 6.0f);
        }

        ui::drawEngravedText (g, juce::String::fromUTF8 (skin.title), x + 112.0f, 14.0f, 16.0f, 1,
                              ui::font (ui::Face::barlowCondensedSemiBold, 11.0f, 0.06f), skin);
        // The four ratio keys are placed at 40 px steps, starting at x + 50.
        for (int k = 0; k < 4; ++k)
            ui::drawEngravedText (g, juce::String (skin.ratioKeys[k]), x + 50.0f + 40.0f * (float) k, 50.0f, 20.0f, 1,
                                  ui::font (ui::Face::barlowBold, 14.0f, 0.0f), skin);
        ui::drawEngravedText (g, skin.darkPlate ? "DARK PLATE" : "LIGHT PLATE", x + 112.0f, 76.0f, 14.0f, 1,
                              ui::font (ui::Face::barlowCondensedSemiBold, 10.0f, 0.06f), skin);

        g.setGradientFill (juce::ColourGradient (style.panelTop, 0.0f, 140.0f, style.panelBottom, 0.0f, 200.0f, false));
        g.fillRect (x, 140.0f, 200.0f, 60.0f);
        ui::drawLabel (g, "PANEL " + juce::String (era), x + 12.0f, 160.0f, style);
    }
}
