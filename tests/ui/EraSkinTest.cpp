// The era tables: every era's entries, and out-of-range eras clamped to the nearest.
#include "ui/EraSkins.h"
#include "ui/Palette.h"

#include <gtest/gtest.h>

using namespace tarvo;

// Each era's skin is checked field by field against a literal table, and the era index is streamed
// into every failure message so a mismatch names its era.
TEST (EraSkins, FourSkinsAsTabled)
{
    struct Expected
    {
        // Colours are packed ARGB words compared through getARGB, so a wrong alpha fails the check
        // just as a wrong hue does.
        juce::uint32 plateTop, legend, bandMid, bandInk;
        bool darkPlate, colourBand;
        float streak, lines;
        const char* title;
        // The four ratio key values per era: the first three eras share 4, 8, 12, 20, while the
        // last era starts lower at 2, 4, 8, 20.
        int ratios[4];
    };
    const Expected expected[ui::numEras] = {
        { 0xffd3d4d4, 0xff1a1b1d, 0xff2f6ec0, 0xffe8eef6, false, true, 1.9f, 1.0f, "REV. A \xc2\xb7 FIRST RUN", { 4, 8, 12, 20 } },
        { 0xff36424a, 0xffeee4c8, 0xffd2d6d8, 0xff2f3a40, true, false, 1.2f, 1.0f, "REV. D (LN) \xc2\xb7 LOW NOISE", { 4, 8, 12, 20 } },
        { 0xffc9c8c3, 0xff161618, 0xff2c3033, 0xffd8d4c8, false, false, 0.75f, 0.7f, "REV. F \xc2\xb7 LATE RUN", { 4, 8, 12, 20 } },
        { 0xff2b2926, 0xffd8bf86, 0xffd2b06a, 0xff2a2110, true, false, 0.08f, 0.8f, "AE \xc2\xb7 GOLD LEGEND", { 2, 4, 8, 20 } },
    };
    for (int era = 0; era < ui::numEras; ++era)
    {
        const auto& skin = ui::eraSkin (era);
        const auto& e = expected[era];
        EXPECT_EQ (skin.plateTop.getARGB(), e.plateTop) << era;
        EXPECT_EQ (skin.legend.getARGB(), e.legend) << era;
        EXPECT_EQ (skin.bandMid.getARGB(), e.bandMid) << era;
        EXPECT_EQ (skin.bandInk.getARGB(), e.bandInk) << era;
        EXPECT_EQ (skin.darkPlate, e.darkPlate) << era;
        EXPECT_EQ (skin.colourBand, e.colourBand) << era;
        EXPECT_FLOAT_EQ (skin.streakAmount, e.streak) << era;
        EXPECT_FLOAT_EQ (skin.lineAmount, e.lines) << era;
        EXPECT_STREQ (skin.title, e.title) << era;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ (skin.ratioKeys[k], e.ratios[k]) << era << " key " << k;
    }
    // Era 1's legend and band ink must equal the shared palette colours exactly, so changing one
    // of those palette entries changes this skin as well.
    EXPECT_EQ (ui::eraSkin (1).legend, ui::colours::cream);
    EXPECT_EQ (ui::eraSkin (1).bandInk, ui::colours::slate);
}

TEST (EraSkins, PanelStylesAsTabled)
{
    // Each panel style is spot-checked on one or two fields; underOffset flips sign between era 0
    // (+1) and era 1 (-1).
    EXPECT_EQ (ui::panelStyle (0).textUnder.getARGB(), 0x80ffffffu);
    EXPECT_EQ (ui::panelStyle (0).underOffset, 1.0f);
    EXPECT_EQ (ui::panelStyle (1).text.getARGB(), 0xffeee4c8u);
    EXPECT_EQ (ui::panelStyle (1).underOffset, -1.0f);
    EXPECT_EQ (ui::panelStyle (2).textUnder.getARGB(), 0x70ffffffu);
    EXPECT_EQ (ui::panelStyle (2).panelBottom.getARGB(), 0xffa1a09bu);
    EXPECT_EQ (ui::panelStyle (3).panelTop.getARGB(), 0xff27251fu);
    EXPECT_EQ (ui::panelStyle (3).textUnder.getARGB(), 0xff000000u);
}

TEST (EraSkins, OutOfRangeErasAreClamped)
{
    // Clamping is checked by address: an out-of-range era must return a reference to the very
    // table entry of the nearest valid era, e.g. -1 to era 0 and 7 to era 3, not an equal copy.
    EXPECT_EQ (&ui::eraSkin (-1), &ui::eraSkin (0));
    EXPECT_EQ (&ui::eraSkin (7), &ui::eraSkin (3));
    EXPECT_EQ (&ui::panelStyle (-5), &ui::panelStyle (0));
    EXPECT_EQ (&ui::panelStyle (4), &ui::panelStyle (3));
    // Guards the clamp from collapsing everything onto one entry: two valid eras must give
    // distinct entries.
    EXPECT_NE (&ui::eraSkin (1), &ui::eraSkin (2));
}
