// Text painters keep to their boxes and anchors, labels and engravings put their passes where
// they belong, and dial scales place ticks and labels on the arc.
#include "tests/support/ui/UiTestSupport.h"
#include "ui/DialGeometry.h"
#include "ui/DialScale.h"
#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarvo;
using test::ui::pixelNear;
using test::ui::renderPainter;

namespace
{
using tarvo::test::ui::sameImage;
// The bounds of every pixel with alpha above threshold (empty when none).
juce::Rectangle<int> inkBounds (const juce::Image& image, int threshold = 24)
{
    juce::Rectangle<int> bounds;
    bool any = false;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > threshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = any ? bounds.getUnion (pixel) : pixel;
                any = true;
            }
    return bounds;
}

bool inkNear (const juce::Image& image, juce::Point<float> p, int reach, int threshold = 60)
{
    for (int y = (int) p.y - reach; y <= (int) p.y + reach; ++y)
        for (int x = (int) p.x - reach; x <= (int) p.x + reach; ++x)
            if (image.getPixelAt (x, y).getAlpha() > threshold)
                return true;
    return false;
}

} // namespace

// Anchor 0 puts the text's left edge at x, anchor 1 centres it on x and anchor 2 puts its right
// edge at x. Each case must fill its measured width to within two pixels, spill no more than one,
// and stay inside the y..y + height band.
TEST (TextPainters, DrawTextKeepsToItsBoxAtEachAnchor)
{
    const auto font = ui::font (ui::Face::barlowCondensedBold, 14.0f, 0.0f);
    const juce::String text ("THRESHOLD");
    const auto width = ui::textLineWidth (font, text);
    const float x = 100.0f, y = 10.0f, height = 24.0f;
    // Indexed by anchor. For example, a width of 60 would give left edges of 100, 70 and 40.
    const float lefts[] = { x, x - 0.5f * width, x - width };
    for (int anchor = 0; anchor < 3; ++anchor)
    {
        const auto image = renderPainter (200, 44, [&] (juce::Graphics& g) {
            ui::drawText (g, text, x, y, height, anchor, font, juce::Colours::white);
        });
        const auto ink = inkBounds (image);
        const auto left = lefts[anchor];
        // A pixel of slack outside the box allows for antialiasing. Two pixels inside allow for
        // side bearings, so the glyphs must still reach both ends.
        EXPECT_GE (ink.getX(), (int) left - 1) << anchor;
        EXPECT_LE (ink.getRight(), (int) std::ceil (left + width) + 1) << anchor;
        EXPECT_LE (ink.getX(), (int) left + 2) << anchor << ": starts at its left edge";
        EXPECT_GE (ink.getRight(), (int) (left + width) - 2) << anchor << ": ends at its right edge";
        EXPECT_GE (ink.getY(), (int) y) << anchor;
        EXPECT_LE (ink.getBottom(), (int) (y + height)) << anchor;
        // Vertically centred: equal room above and below the caps within a couple of pixels.
        EXPECT_NEAR (ink.getY() - y, y + height - (float) ink.getBottom(), 5.0f) << anchor;
    }

    const auto anchored = [&] (int anchor) {
        return renderPainter (200, 44, [&] (juce::Graphics& g) {
            ui::drawText (g, text, x, y, height, anchor, font, juce::Colours::white);
        });
    };
    // Anchor 5 is outside 0..2 and must render exactly like anchor 2.
    EXPECT_TRUE (sameImage (anchored (5), anchored (2))) << "any other anchor puts the right edge at x";
}

TEST (TextPainters, DrawTextIsNeverShortened)
{
    const auto font = ui::font (ui::Face::barlowCondensedSemiBold, 12.0f, 0.0f);
    const juce::String text ("A LONG LEGEND THAT IS NOT CUT");
    const auto width = ui::textLineWidth (font, text);
    // The image is 20 px wider than the text, so the image edge cannot clip it. Only drawText
    // shortening the text could make its ink stop early.
    const auto image = renderPainter ((int) width + 20, 20, [&] (juce::Graphics& g) {
        ui::drawText (g, text, 4.0f, 2.0f, 16.0f, 0, font, juce::Colours::white);
    });
    EXPECT_GE (inkBounds (image).getRight(), (int) (4.0f + width) - 2);
}

// The column of text with the most fully inked pixels, and its first and last fully inked rows.
struct Stem
{
    // An x of -1 means no column had any opaque pixel. The tests assert against that before using
    // the stem.
    int x = -1, top = 0, bottom = 0;
};

// Counts pixels with alpha above 250 in each column. Because the comparison is strict, the
// leftmost column wins a tie. The top and bottom kept here span only opaque rows, so they skip
// faint passes at either end.
Stem strongestStem (const juce::Image& image)
{
    Stem best;
    int bestCount = 0;
    for (int x = 0; x < image.getWidth(); ++x)
    {
        int count = 0, top = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            if (image.getPixelAt (x, y).getAlpha() > 250)
            {
                ++count;
                top = top < 0 ? y : top;
                bottom = y;
            }
        if (count > bestCount)
        {
            bestCount = count;
            best = { x, top, bottom };
        }
    }
    return best;
}

TEST (TextPainters, LabelsPutTheirUnderCopyOnTheStylesSide)
{
    // Eras 0 and 1 are expected to cover both signs of underOffset.
    for (const auto era : { 0, 1 })
    {
        const auto& style = ui::panelStyle (era);
        const auto label = renderPainter (60, 30, [&] (juce::Graphics& g) { ui::drawLabel (g, "IIII", 6.0f, 8.0f, style); });
        const auto stem = strongestStem (label);
        ASSERT_GE (stem.x, 0);
        // Trimming fully transparent rows from both ends makes top and bottom span every pass in
        // the stem column, including the 1 px copy. This differs from stem.top and stem.bottom,
        // which count only opaque rows.
        int top = 0, bottom = label.getHeight() - 1;
        while (top < bottom && label.getPixelAt (stem.x, top).getAlpha() == 0)
            ++top;
        while (bottom > top && label.getPixelAt (stem.x, bottom).getAlpha() == 0)
            --bottom;
        // Halfway between the trimmed ends the copy cannot reach, so the text colour should show
        // there.
        EXPECT_TRUE (pixelNear (label, stem.x, (top + bottom) / 2, style.text, 4)) << era;
        if (style.underOffset < 0)
        {
            // A black copy 1 px above: the stem's first row is the copy's, its last the text's.
            const auto above = label.getPixelAt (stem.x, top);
            EXPECT_LT (above.getBrightness(), 0.08f) << era;
            EXPECT_GT (above.getAlpha(), 0x80) << era;
            EXPECT_TRUE (pixelNear (label, stem.x, bottom, style.text, 4)) << era;
        }
        else
        {
            // A half-transparent white copy 1 px below.
            EXPECT_TRUE (pixelNear (label, stem.x, bottom, style.textUnder, 8)) << era;
            // With the copy below, the top row belongs to the text itself, which is expected to be
            // dark in this style.
            EXPECT_LT (label.getPixelAt (stem.x, top).getBrightness(), 0.2f) << era;
        }
    }
}

TEST (TextPainters, EngravingHighlightIsFainterOnDarkPlates)
{
    const auto f = ui::font (ui::Face::barlowCondensedSemiBold, 14.0f, 0.0f);
    for (int era = 0; era < ui::numEras; ++era)
    {
        const auto& skin = ui::eraSkin (era);
        const auto text = renderPainter (80, 30, [&] (juce::Graphics& g) {
            ui::drawEngravedText (g, "IIII", 6.0f, 6.0f, 16.0f, 0, f, skin);
        });
        const auto stem = strongestStem (text);
        ASSERT_GE (stem.x, 0);
        // Finds the last non-transparent row, where the faint light pass lies. Unlike the midpoint
        // check, which uses the opaque rows, this must reach past them.
        int bottom = text.getHeight() - 1;
        while (bottom > 0 && text.getPixelAt (stem.x, bottom).getAlpha() == 0)
            --bottom;
        EXPECT_TRUE (pixelNear (text, stem.x, (stem.top + stem.bottom) / 2, skin.legend, 3)) << era;
        // The stem's last row is the light pass (1 px down), fainter on dark plates.
        const auto highlight = juce::Colours::white.withAlpha ((juce::uint8) (skin.darkPlate ? 0x1c : 0x45));
        EXPECT_TRUE (pixelNear (text, stem.x, bottom, highlight, 8)) << era;
        // Pins which eras count as dark plates, so the alpha chosen above is tied to known eras.
        EXPECT_EQ (skin.darkPlate, era == 1 || era == 3);
    }
}

namespace
{
// The 200 x 200 canvas leaves room around the dial. The farthest probe, at radius + 26 = 66, spans
// x from 34 to 166.
const juce::Point<float> centre (100.0f, 100.0f);
constexpr float radius = 40.0f;

// Positions is passed through to drawScale. The tests show that 0 gives three ticks per label gap,
// and a larger value sets the number of major ticks.
juce::Image scale (const juce::StringArray& labels, int positions, bool large = false,
                   const ui::EraSkin* engrave = nullptr)
{
    return renderPainter (200, 200, [&] (juce::Graphics& g) {
        ui::drawScale (g, centre, radius, labels, positions, large, juce::Colours::white, engrave);
    });
}

// Ink of a tick on the circle of radius + distance at dial position.
bool tickInk (const juce::Image& image, float position, float distance, int reach = 0)
{
    // Minor ticks are 0.65 px wide: a horizontal one shares its ink between two pixel rows.
    return inkNear (image, ui::pointOnDial (centre, radius + distance, ui::dialAngle (position)), reach, 30);
}

// Labels are wider than ticks, so this searches a 7 x 7 square with the default threshold of 60.
bool labelInk (const juce::Image& image, float position, float distance)
{
    return inkNear (image, ui::pointOnDial (centre, radius + distance, ui::dialAngle (position)), 3);
}
} // namespace

TEST (DialScale, FiveLabelsMakeThirteenTicksWithMajorsAtTheLabels)
{
    const auto image = scale ({ "1", "2", "3", "4", "5" }, 0);
    // Five labels make (5 - 1) * 3 + 1 = 13 ticks at i / 12. Every third tick is major, at i = 0,
    // 3, 6, 9 and 12, which matches the labels at j / 4.
    for (int i = 0; i <= 12; ++i)
    {
        const auto position = (float) i / 12.0f;
        EXPECT_TRUE (tickInk (image, position, 5.0f, 1)) << "tick " << i;
        EXPECT_EQ (tickInk (image, position, 8.8f), i % 3 == 0) << "majors reach 10, minors 7: tick " << i;
    }
    // At 1/24, halfway between ticks 0 and 1, nothing should be drawn even within one pixel.
    EXPECT_FALSE (tickInk (image, 1.0f / 24.0f, 5.0f, 1)) << "nothing between ticks";
    for (int j = 0; j < 5; ++j)
        EXPECT_TRUE (labelInk (image, (float) j / 4.0f, 18.0f)) << "label " << j;
}

TEST (DialScale, LabelsSpreadOverTheArcWhateverThePositions)
{
    // Eleven positions give 11 majors with two minors between each pair, so 31 ticks at i / 30.
    const auto image = scale ({ "MIN", "MAX" }, 11);
    for (int i = 0; i <= 30; ++i)
        EXPECT_EQ (tickInk (image, (float) i / 30.0f, 8.8f), i % 3 == 0) << "tick " << i;
    EXPECT_TRUE (labelInk (image, 0.0f, 18.0f));
    EXPECT_TRUE (labelInk (image, 1.0f, 18.0f));
    // Position 0.5 is a major tick (i = 15), yet with only two labels nothing is printed there.
    EXPECT_FALSE (labelInk (image, 0.5f, 18.0f)) << "only the two labels";
}

TEST (DialScale, EmptyLabelsKeepTheirTicks)
{
    // The empty middle label still gets its major tick at 0.5 but draws no text.
    const auto image = scale ({ "0", "", "10" }, 0);
    EXPECT_TRUE (tickInk (image, 0.5f, 8.8f));
    EXPECT_FALSE (labelInk (image, 0.5f, 18.0f));
    EXPECT_TRUE (labelInk (image, 0.0f, 18.0f));
}

TEST (DialScale, LargeScaleHasLongerTicksAndOuterLabelsFurtherOut)
{
    const auto image = scale ({ "A", "B", "C" }, 0, true);
    // At 0.05 only a minor tick is near. It must reach distance 8 but not 11.
    EXPECT_TRUE (tickInk (image, 0.05f, 8.0f, 1)) << "minor ticks reach 9";
    EXPECT_FALSE (tickInk (image, 0.05f, 11.0f, 1));
    EXPECT_TRUE (tickInk (image, 0.0f, 13.0f)) << "majors reach 14";
    EXPECT_TRUE (labelInk (image, 0.5f, 21.0f)) << "the middle label at radius + 8 + 13";
    EXPECT_TRUE (labelInk (image, 0.0f, 26.0f)) << "the end labels at radius + 8 + 18";
}

TEST (DialScale, InfinityIsDrawnLargerThanTheOtherLabels)
{
    const auto infinity = juce::String::fromUTF8 ("\xe2\x88\x9e");
    // The label's ink: where the scale with the label differs from the scale without it.
    const auto labelWidth = [&] (bool large) {
        const auto with = scale ({ "", infinity }, 0, large);
        const auto without = scale ({ "", "" }, 0, large);
        // The sentinels lie outside the 200 px canvas. If no pixel differs, the width comes out as
        // -1 - 1000 + 1 = -1000 and fails the checks below.
        int left = 1000, right = -1;
        for (int y = 0; y < with.getHeight(); ++y)
            for (int x = 0; x < with.getWidth(); ++x)
                if (std::abs ((int) with.getPixelAt (x, y).getAlpha() - (int) without.getPixelAt (x, y).getAlpha()) > 24)
                {
                    left = std::min (left, x);
                    right = std::max (right, x);
                }
        return right - left + 1;
    };
    // Draws the same string alone, centred on x = 30 at a given font size, so the widths can be
    // compared.
    const auto inkWidth = [&] (float size) {
        return inkBounds (renderPainter (60, 40, [&] (juce::Graphics& g) {
                   g.setColour (juce::Colours::white);
                   ui::drawSingleLine (g, ui::font (ui::Face::barlowCondensedSemiBold, size, 0.0f), infinity, 30.0f, 25.0f,
                                       juce::Justification::horizontallyCentred);
               }))
            .getWidth();
    };
    // The normal label should be about the width of a 12 pt glyph and wider than a 10 pt one. The
    // large label should be about 16 pt.
    EXPECT_NEAR (labelWidth (false), inkWidth (12.0f), 1);
    EXPECT_GT (labelWidth (false), inkWidth (10.0f));
    EXPECT_NEAR (labelWidth (true), inkWidth (16.0f), 1);
}

TEST (DialScale, EngravedScaleAddsItsPassesWithoutTickFactors)
{
    const auto& skin = ui::eraSkin (0);
    // Two labels give four ticks at 0, 1/3, 2/3 and 1, so 1/3 is a minor tick.
    const auto plain = scale ({ "1", "2" }, 0);
    const auto engraved = scale ({ "1", "2" }, 0, false, &skin);
    // A minor tick's main pass is 0.6 of the colour's alpha; under it the dark passes at full alpha.
    const auto p = ui::pointOnDial (centre, radius + 5.0f, ui::dialAngle (1.0f / 3.0f));
    // One row above the tick's centre, the engraved scale must carry more alpha than the plain
    // one. Its passes add ink there instead of only scaling the tick.
    EXPECT_GT (engraved.getPixelAt ((int) p.x, (int) p.y - 1).getAlpha(),
               plain.getPixelAt ((int) p.x, (int) p.y - 1).getAlpha());
}

TEST (DialScale, OneLabelOrOnePositionIsPlacedWithoutDividingByZero)
{
    // With one label there is no span between labels, so it must still land at position 0 along
    // with its major tick.
    const auto single = scale ({ "ONLY" }, 0);
    EXPECT_TRUE (labelInk (single, 0.0f, 18.0f)) << "at the start of the arc";
    EXPECT_TRUE (tickInk (single, 0.0f, 8.8f));

    // A single position gives one tick at 0, while label B is still placed at the end of the arc.
    const auto onePosition = scale ({ "A", "B" }, 1);
    EXPECT_TRUE (tickInk (onePosition, 0.0f, 8.8f));
    EXPECT_FALSE (tickInk (onePosition, 1.0f, 5.0f)) << "a single tick";
    EXPECT_TRUE (labelInk (onePosition, 1.0f, 18.0f));

    // No labels and no positions must draw nothing at all.
    EXPECT_TRUE (inkBounds (scale ({}, 0)).isEmpty());
}
