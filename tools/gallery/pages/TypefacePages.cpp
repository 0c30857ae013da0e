// The eight embedded typefaces, the size rule and tracking, and the symbols drawn as paths.
#include "tools/gallery/GalleryPage.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

namespace
{
// Translucent white for the 10 px grid, so the tracking of each line can be measured against it.
const juce::Colour gridLine { 0x30ffffff };

// Indexed by the same i that the typefaces page casts to ui::Face, so the caption at row i names
// the face drawn in that row.
const char* const faceNames[ui::numTypefaces] = {
    "0 Condensed SemiBold", "1 Condensed Bold", "2 Condensed Black", "3 Regular",
    "4 SemiBold",           "5 Bold",           "6 Marcellus",       "7 Condensed Regular"
};

void line (juce::Graphics& g, ui::Face face, float size, float tracking, const juce::String& text, float x,
           float baseline)
{
    // Builds the font with the given tracking, then draws the text from x along the baseline.
    const auto font = ui::font (face, size, tracking);
    ui::drawTextLine (g, font, text, x, baseline);
}
} // namespace

TARVO_GALLERY_PAGE (typefaces, "typefaces", 620, 330)
{
    paintBackground (g, 620, 330);
    for (int i = 0; i < ui::numTypefaces; ++i)
    {
        // Rows are 38 px apart from a first baseline at 30. The last, i = 7, lands at 296, inside
        // the 330 px page.
        const auto baseline = 30.0f + 38.0f * (float) i;
        // The caption sits 10 px above the sample line it names.
        caption (g, faceNames[i], 10.0f, baseline - 10.0f);
        g.setColour (ui::colours::cream);
        line (g, ui::Face (i), 20.0f, 0.0f, juce::String::fromUTF8 ("TARVO-20 Rev. A \xc2\xb7 Ratio 4:1 \xe2\x96\xb8 \xe2\x88\x9e dB"),
              140.0f, baseline);
    }
}

// Tracking 0, 0.06 (panel labels) and 0.12 (menus) at the sizes in use, with a 10 px grid.
TARVO_GALLERY_PAGE (typefaces_tracking, "typefaces-tracking", 420, 220)
{
    paintBackground (g, 420, 220);
    g.setColour (gridLine);
    for (int x = 10; x < 420; x += 10)
        g.fillRect ((float) x, 0.0f, 1.0f, 220.0f);

    using ui::Face;
    struct Case { Face face; float size, tracking; };
    const Case cases[] = { { Face::barlowCondensedBold, 11.5f, 0.12f },     { Face::barlowCondensedBold, 11.5f, 0.0f },
                           { Face::barlowCondensedSemiBold, 10.0f, 0.06f }, { Face::barlowCondensedSemiBold, 10.0f, 0.0f },
                           { Face::barlowCondensedBlack, 24.0f, 0.02f },    { Face::barlowCondensedRegular, 6.0f, 0.0f },
                           { Face::marcellusRegular, 16.0f, 0.3f } };
    float baseline = 0.0f;
    for (const auto& c : cases)
    {
        // A step of max(size, 10) + 12 gives even the 6 px case a 22 px step. The seven steps add
        // up to 23.5 + 23.5 + 22 + 22 + 36 + 22 + 28 = 177, inside the 220 px page.
        baseline += juce::jmax (c.size, 10.0f) + 12.0f;
        g.setColour (ui::colours::cream);
        line (g, c.face, c.size, c.tracking, "PRESETS 0123", 10.0f, baseline);
        // The caption spells out the face index, size and tracking that drew the line beside it.
        caption (g, "font(" + juce::String ((int) c.face) + ", " + juce::String (c.size) + ", "
                        + juce::String (c.tracking) + ")",
                 260.0f, baseline - 10.0f);
    }
}
