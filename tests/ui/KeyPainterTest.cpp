// Key and pointer painters sampled at known pixels in each state.
#include "tests/support/ui/UiTestSupport.h"
#include "ui/DialGeometry.h"
#include "ui/KeyPainters.h"
#include "ui/KnobPointer.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::ui::pixelNear;
using test::ui::renderPainter;

namespace
{
const juce::Colour bezel { 0xff111111 };
const juce::Colour rim { 0xffb9b9b5 };

juce::Image lampKey (bool on)
{
    // A 38 x 30 button reduced by 6 at the origin: face (6, 6, 26, 18).
    return renderPainter (38, 32, [&] (juce::Graphics& g) { ui::paintLampKey (g, { 6, 6, 26, 18 }, on); });
}

int alphaAt (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getAlpha(); }
} // namespace

TEST (KeyPainters, LampKeyFramesItsFaceAndPressesInWhenLit)
{
    const auto off = lampKey (false);
    // Unlit: the bezel covers the face grown by 3 (32 x 24 from (3, 3)), the rim the face grown by 2.
    EXPECT_TRUE (pixelNear (off, 19, 3, bezel, 2));
    EXPECT_TRUE (pixelNear (off, 3, 15, bezel, 2));
    EXPECT_TRUE (pixelNear (off, 19, 4, rim, 2));
    EXPECT_TRUE (pixelNear (off, 19, 26, bezel, 2));
    EXPECT_EQ (alphaAt (off, 19, 27), 0) << "nothing below the bezel when unlit";
    EXPECT_EQ (alphaAt (off, 1, 15), 0);
    // Dark face near its gradient's centre (0.36 of the height), below the inner shadow's reach.
    EXPECT_TRUE (pixelNear (off, 19, 14, juce::Colour (0xff8a8680), 14));

    const auto on = lampKey (true);
    // Lit: 4 % smaller about the centre and 1 px lower: row 3 holds only the glow, the bezel reaches row 27.
    EXPECT_LT (alphaAt (on, 19, 3), 0x60);
    EXPECT_GT (alphaAt (on, 19, 3), 0) << "the glow";
    EXPECT_GT (alphaAt (on, 19, 27), 0x80) << "bezel moved down";
    // Lit cream face near its gradient's centre.
    EXPECT_TRUE (pixelNear (on, 19, 14, juce::Colour (0xfff4efe2), 8));
}

TEST (KeyPainters, SegmentKeyLightsWithoutMoving)
{
    for (const auto selected : { false, true })
    {
        // Face (10.5, 10.5, 40, 20): bezel from 8 to 9, rim from 9 to 10.5.
        const auto image = renderPainter (62, 42, [&] (juce::Graphics& g) {
            ui::paintSegmentKey (g, { 10.5f, 10.5f, 40.0f, 20.0f }, selected);
        });
        EXPECT_TRUE (pixelNear (image, 8, 20, bezel, 2)) << selected;
        EXPECT_TRUE (pixelNear (image, 9, 20, rim, 2)) << selected;
        EXPECT_TRUE (pixelNear (image, 30, 8, bezel, 2)) << selected;
        const auto face = image.getPixelAt (30, 17);
        if (selected)
            EXPECT_TRUE (pixelNear (image, 30, 17, juce::Colour (0xfff3eee1), 8));
        else
            EXPECT_LT (face.getBrightness(), 0.6f);
        EXPECT_EQ (alphaAt (image, 30, 2) > 0, selected) << "only a selected key glows";
    }
}

TEST (KeyPainters, KeyCapFacesAndShade)
{
    struct Case
    {
        bool on, red;
        int x, y;
        juce::Colour expected;
        int tolerance;
        const char* what;
    };
    // Key (10, 10, 40, 40); face (13, 13, 34, 34). Expected colours from the face gradients at the sample.
    const Case cases[] = {
        { false, false, 30, 40, juce::Colour (0xff57534c), 12, "dark face, below the top shade" },
        { false, false, 30, 11, juce::Colour (0xff6c6c6a), 24, "light top side under the dark shade" },
        { true, false, 30, 33, juce::Colour (0xfff2ede2), 14, "lit cream face" },
        { true, true, 30, 33, juce::Colour (0xfffff0ec), 18, "red lamp near its white centre" },
    };
    for (const auto& c : cases)
    {
        const auto image = renderPainter (60, 64, [&] (juce::Graphics& g) {
            ui::paintKeyCap (g, { 10, 10, 40, 40 }, c.on, c.red, false);
        });
        EXPECT_TRUE (pixelNear (image, c.x, c.y, c.expected, c.tolerance)) << c.what;
    }

    // The red lamp glows red-orange around its face; the cream key does not.
    const auto lampColourAt = [] (bool red) {
        const auto image = renderPainter (60, 64, [&] (juce::Graphics& g) {
            ui::paintKeyCap (g, { 10, 10, 40, 40 }, true, red, false);
        });
        return image.getPixelAt (30, 46);
    };
    const auto red = lampColourAt (true), cream = lampColourAt (false);
    EXPECT_GT ((int) red.getRed() - (int) red.getGreen(), 50);
    EXPECT_LT (std::abs ((int) cream.getRed() - (int) cream.getGreen()), 20);

    // Deep shade is darker over the top of the key.
    const auto topBrightness = [] (bool deep) {
        return renderPainter (60, 64, [&] (juce::Graphics& g) { ui::paintKeyCap (g, { 10, 10, 40, 40 }, false, false, deep); })
            .getPixelAt (30, 22)
            .getBrightness();
    };
    EXPECT_LT (topBrightness (true), topBrightness (false) - 0.03f);
}

TEST (KeyPainters, NarrowKeyCapDrawsNoFace)
{
    // 4 px wide: the face is 0 wide, only body, edge and shade remain; nothing spills sideways.
    const auto image = renderPainter (30, 60, [] (juce::Graphics& g) { ui::paintKeyCap (g, { 13, 10, 4, 40 }, false, false, false); });
    EXPECT_GT (alphaAt (image, 15, 30), 0xf0);
    EXPECT_EQ (alphaAt (image, 5, 30), 0);
}

TEST (KeyPainters, KnobPointerTurnsWithPositionAndKeepsItsMinimumWidth)
{
    const juce::Point<float> centre (50.0f, 50.0f);
    const auto pointer = [&] (float radius, float position) {
        return renderPainter (100, 100, [&] (juce::Graphics& g) { ui::paintKnobPointer (g, centre, radius, position); });
    };
    const auto inkAt = [&] (const juce::Image& image, float radius, float angle) {
        const auto p = ui::pointOnDial (centre, radius, angle);
        return alphaAt (image, (int) p.x, (int) p.y);
    };

    // Radius 20: bar 2.4 wide (the minimum) from 19 px above the centre, 10.8 long (to 8.2 above).
    const auto up = pointer (20.0f, 0.5f);
    EXPECT_GT (alphaAt (up, 49, 32), 0xe0);
    EXPECT_GT (alphaAt (up, 50, 40), 0xe0);
    EXPECT_EQ (alphaAt (up, 50, 44), 0) << "the bar ends 8.2 px above the centre";
    EXPECT_EQ (alphaAt (up, 47, 36), 0) << "2.4 px wide, centred";
    EXPECT_EQ (alphaAt (up, 52, 36), 0);
    EXPECT_LT (up.getPixelAt (49, 36).getBrightness(), 0.4f) << "a dark bar";

    for (const auto& [position, angle] : { std::pair { 0.0f, -2.3561945f }, std::pair { 1.0f, 2.3561945f },
                                           std::pair { 1.5f, 2.3561945f }, std::pair { -1.0f, -2.3561945f } })
    {
        const auto image = pointer (30.0f, position);
        EXPECT_GT (inkAt (image, 22.0f, angle), 0x80) << position;
        EXPECT_EQ (alphaAt (image, 50, 30), 0) << position;
    }
    // Radius 30: 3 wide, 16.2 long: ink at 14 px from the centre, none at 12.
    const auto r30 = pointer (30.0f, 0.5f);
    EXPECT_GT (alphaAt (r30, 50, 35), 0xe0);
    EXPECT_EQ (alphaAt (r30, 50, 38), 0);
    EXPECT_GT (alphaAt (r30, 48, 25), 0x40) << "3 px wide: reaches into column 48";
}
