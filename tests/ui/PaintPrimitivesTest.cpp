// Gradients, shadows, panel light, dial geometry and hardware details, checked at known pixels.
#include "tests/support/ui/UiTestSupport.h"
#include "ui/DeviceSprite.h"
#include "ui/DialGeometry.h"
#include "ui/Gradients.h"
#include "ui/HardwareDetails.h"
#include "ui/ImageCache.h"
#include "ui/PanelLight.h"
#include "ui/Shadows.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::ui::pixelNear;
using test::ui::renderPainter;

namespace
{
// Two-stop ramp used by most gradient checks: black at 0, white at 1, so a pixel's grey level
// reads back as its position along the run.
const std::vector<ui::GradientStop> blackToWhite { { 0.0f, juce::Colours::black }, { 1.0f, juce::Colours::white } };
const juce::Colour shadow { 0xff000000 };

// Builds an opaque grey with equal channels. The level is cast to uint8, so callers keep it within
// 0..255.
juce::Colour grey (int level) { return juce::Colour ((juce::uint8) level, (juce::uint8) level, (juce::uint8) level); }

// Wraps a rectangle in a Path for the painters that take a path to fill.
juce::Path rect (float x, float y, float w, float h)
{
    juce::Path p;
    p.addRectangle (x, y, w, h);
    return p;
}

// Returns the worst single-channel gap over every pixel and all four channels. For example, (10,
// 20, 30, 255) against (11, 20, 28, 255) gives 2. It walks a's size only, so b must be at least as
// large.
int largestDifference (const juce::Image& a, const juce::Image& b)
{
    int largest = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            for (const auto& [u, v] : { std::pair { p.getRed(), q.getRed() }, { p.getGreen(), q.getGreen() },
                                       { p.getBlue(), q.getBlue() }, { p.getAlpha(), q.getAlpha() } })
                largest = std::max (largest, std::abs ((int) u - (int) v));
        }
    return largest;
}

// Counts cache entries whose key starts with "sprite:", so other cached images don't affect the
// sprite count.
int storedSprites()
{
    int count = 0;
    for (const auto& entry : ui::imageCache())
        count += entry.first.startsWith ("sprite:") ? 1 : 0;
    return count;
}

// Paints a 40×40 white face before the shade, so an inner shadow shows as darkening against white
// and untouched pixels stay exactly white.
juce::Image whiteFace (std::function<void (juce::Graphics&)> shade)
{
    return renderPainter (40, 40, [&] (juce::Graphics& g) {
        g.fillAll (juce::Colours::white);
        shade (g);
    });
}
} // namespace

TEST (Gradients, LinearRunsAcrossTheRectangleAtItsAngle)
{
    const juce::Rectangle<float> r (0.0f, 0.0f, 40.0f, 20.0f);
    // Each case has the angle, the pixel at the start of the run, the pixel at the end, and how
    // far along the run each pixel's centre lies.
    struct Case { float angle; int x0, y0, x1, y1; float startAt0, startAt1; };
    // Pixel centres: (20, 0.5) is 2.5 % of the way down a 180-degree run, and so on.
    for (const auto& c : { Case { 180.0f, 20, 0, 20, 19, 0.025f, 0.975f }, Case { 0.0f, 20, 19, 20, 0, 0.025f, 0.975f },
                           Case { 90.0f, 0, 10, 39, 10, 0.0125f, 0.9875f } })
    {
        const auto image = renderPainter (40, 20, [&] (juce::Graphics& g) {
            ui::fillLinear (g, rect (0, 0, 40, 20), r, c.angle, blackToWhite);
        });
        // The expected grey is the fraction scaled to 255. At 180 degrees, 0.025 gives
        // round(6.375) = 6 and 0.975 gives 249; at 90 degrees, 0.0125 gives 3. The tolerance of 4
        // absorbs the renderer's dithering and rounding.
        EXPECT_TRUE (pixelNear (image, c.x0, c.y0, grey (juce::roundToInt (255 * c.startAt0)), 4)) << c.angle;
        EXPECT_TRUE (pixelNear (image, c.x1, c.y1, grey (juce::roundToInt (255 * c.startAt1)), 4)) << c.angle;
    }
}

TEST (Gradients, StopsInBetweenAndRadialReach)
{
    const std::vector<ui::GradientStop> stops { { 0.0f, juce::Colours::black }, { 0.25f, juce::Colours::red },
                                                { 1.0f, juce::Colours::white } };
    const auto linear = renderPainter (100, 10, [&] (juce::Graphics& g) {
        ui::fillLinear (g, rect (0, 0, 100, 10), { 0, 0, 100, 10 }, 90.0f, stops);
    });
    // Pixel centre 25.5 is 0.255 of the way along, just past the red stop at 0.25. It is therefore
    // almost pure red with a trace of the white it is heading towards.
    EXPECT_TRUE (pixelNear (linear, 25, 5, juce::Colour (0xfff80808), 12));

    const auto radial = renderPainter (60, 60, [&] (juce::Graphics& g) {
        juce::Path disc;
        disc.addEllipse (0, 0, 60, 60);
        ui::fillRadial (g, disc, { 30, 30 }, 20.0f, blackToWhite);
    });
    // The centre pixel sits 0.5 px from the gradient centre, which is 0.025 of the 20 px radius,
    // so it is near black.
    EXPECT_TRUE (pixelNear (radial, 30, 30, grey (9), 10));
    EXPECT_TRUE (pixelNear (radial, 54, 30, juce::Colours::white, 2)) << "beyond the radius: the last stop";
    // Pixel centre 40.5 is 10.5 px out, 0.525 of the radius: 0.525 × 255 ≈ 134.
    EXPECT_TRUE (pixelNear (radial, 40, 30, grey (134), 8)) << "half way out";
}

TEST (Shadows, DropShadowIsHardUpToHalfAPixelOfRadius)
{
    const auto square = rect (10, 10, 10, 10);
    // The arguments after the colour are dx = 3, dy = 4 and the blur radius. The square at 10..20
    // therefore lands at x 13..23, y 14..24.
    const auto drawn = [&] (float radius) {
        return renderPainter (40, 40, [&] (juce::Graphics& g) { ui::dropShadow (g, square, shadow, 3.0f, 4.0f, radius); });
    };
    const auto hard = drawn (0.5f);
    // At radius 0.5 the copy is exactly opaque from its first pixel, with tolerance 0.
    EXPECT_TRUE (pixelNear (hard, 13, 14, shadow, 0)) << "corner of the moved copy";
    // (22, 23) is the last pixel inside the moved copy, and (23, 24) is the first one outside it.
    EXPECT_TRUE (pixelNear (hard, 22, 23, shadow, 0));
    // (11, 11) lies inside the original square but outside the moved copy, so only the shifted
    // shadow is painted.
    EXPECT_TRUE (pixelNear (hard, 11, 11, juce::Colours::transparentBlack, 0)) << "the path itself is not filled";
    EXPECT_TRUE (pixelNear (hard, 23, 24, juce::Colours::transparentBlack, 0));

    const auto blurred = drawn (0.6f); // a DropShadow of radius 1: soft edges, solid middle
    // The blur fades the copy's corner and lets some colour spill past its edge, while the centre
    // stays near opaque.
    EXPECT_LT (blurred.getPixelAt (13, 14).getAlpha(), 200);
    EXPECT_GT (blurred.getPixelAt (23, 24).getAlpha(), 0);
    EXPECT_TRUE (pixelNear (blurred, 18, 19, shadow, 8));
}

TEST (Shadows, InnerShadowFallsInsideFromTheOffsetSide)
{
    const auto square = rect (10, 10, 20, 20);
    // dy = 4 with a 0.5 radius gives a hard 4 px band along the inside of the top edge, covering
    // rows 10 to 13.
    const auto fromAbove = whiteFace ([&] (juce::Graphics& g) { ui::innerShadow (g, square, shadow, 0.0f, 4.0f, 0.5f); });
    EXPECT_TRUE (pixelNear (fromAbove, 20, 11, juce::Colours::black, 0)) << "top inside band";
    EXPECT_TRUE (pixelNear (fromAbove, 20, 13, juce::Colours::black, 0));
    EXPECT_TRUE (pixelNear (fromAbove, 20, 15, juce::Colours::white, 0)) << "below the band";
    EXPECT_TRUE (pixelNear (fromAbove, 20, 28, juce::Colours::white, 0)) << "the bottom stays lit";
    EXPECT_TRUE (pixelNear (fromAbove, 5, 5, juce::Colours::white, 0)) << "nothing outside the path";

    // A negative dy moves the band to the bottom edge, and radius 4 softens it. So the bottom row
    // is checked only as darker, not as black.
    const auto fromBelow = whiteFace ([&] (juce::Graphics& g) { ui::innerShadow (g, square, shadow, 0.0f, -4.0f, 4.0f); });
    EXPECT_TRUE (pixelNear (fromBelow, 20, 14, juce::Colours::white, 2)) << "the top stays lit";
    EXPECT_LT (fromBelow.getPixelAt (20, 29).getBrightness(), 0.6f) << "blurred band at the bottom";

    // Offset and radius 0: only the anti-aliased outline pixels of a round path get any shade.
    juce::Path disc;
    // The edges at 5.5 and 34.5 fall mid-pixel, so the outline row is partly covered and
    // anti-aliased.
    disc.addEllipse (5.5f, 5.5f, 29.0f, 29.0f);
    const auto edge = whiteFace ([&] (juce::Graphics& g) { ui::innerShadow (g, disc, shadow, 0.0f, 0.0f, 0.0f); });
    EXPECT_TRUE (pixelNear (edge, 20, 20, juce::Colours::white, 0));
    EXPECT_TRUE (pixelNear (edge, 20, 8, juce::Colours::white, 0)) << "one pixel inside the outline";
    EXPECT_LT (edge.getPixelAt (20, 5).getBrightness(), 0.9f) << "the outline pixel";
}

TEST (Shadows, RoundedInnerShadowSpread)
{
    const juce::Rectangle<float> r (10, 10, 20, 20);
    // Negative spread: the hole is wider than the shape, so only the offset side (top) shows a band.
    const auto band = whiteFace ([&] (juce::Graphics& g) { ui::roundedInnerShadow (g, r, 2.0f, shadow, 0, 4, 0, -1); });
    EXPECT_TRUE (pixelNear (band, 20, 11, juce::Colours::black, 0));
    EXPECT_TRUE (pixelNear (band, 20, 14, juce::Colours::white, 0)) << "band of dy + spread = 3 px";
    EXPECT_TRUE (pixelNear (band, 10, 20, juce::Colours::white, 0)) << "no band at the sides";
    EXPECT_TRUE (pixelNear (band, 20, 29, juce::Colours::white, 0));

    // Positive spread: a band all round.
    const auto ring = whiteFace ([&] (juce::Graphics& g) { ui::roundedInnerShadow (g, r, 2.0f, shadow, 0, 0, 0, 3); });
    // A spread of 3 with no offset shades 3 px in from every side. Pixels 11 and 28 lie inside
    // that band on each axis.
    for (const auto& p : { juce::Point<int> (11, 20), juce::Point<int> (28, 20), juce::Point<int> (20, 11), juce::Point<int> (20, 28) })
        EXPECT_TRUE (pixelNear (ring, p.x, p.y, juce::Colours::black, 0)) << p.toString();
    EXPECT_TRUE (pixelNear (ring, 20, 20, juce::Colours::white, 0));

    // A spread beyond half the size leaves no hole: the whole shape is shaded, nothing outside.
    const auto full = whiteFace ([&] (juce::Graphics& g) { ui::roundedInnerShadow (g, r, 2.0f, shadow, 0, 0, 0.5f, 11); });
    EXPECT_TRUE (pixelNear (full, 20, 20, juce::Colours::black, 0));
    EXPECT_TRUE (pixelNear (full, 5, 20, juce::Colours::white, 0));
}

// A cached shadow is the uncached one pixel for pixel: painted twice (the second from the cache),
// in another colour, at another sub-pixel position, cut by a clip, and at the device scales.
TEST (Shadows, CachedShadowsMatchTheRenderedOnes)
{
    struct Case
    {
        const char* name;
        // The bool selects the cached path when true and direct rendering when false.
        std::function<void (juce::Graphics&, bool)> paint;
    };
    // A rounded 18×14 key with corner radius 3, placed at the given top-left corner so cases can
    // shift it by sub-pixel amounts.
    const auto key = [] (float x, float y) {
        juce::Path p;
        p.addRoundedRectangle (x, y, 18.0f, 14.0f, 3.0f);
        return p;
    };
    const std::vector<Case> cases {
        { "drop", [&] (juce::Graphics& g, bool c) { ui::dropShadow (g, key (10.0f, 10.0f), juce::Colour (0x87d0553a), 0, 2, 6, c); } },
        { "drop again, another colour", [&] (juce::Graphics& g, bool c) { ui::dropShadow (g, key (10.0f, 10.0f), juce::Colour (0x40fff4d4), 0, 2, 6, c); } },
        { "drop half a pixel on", [&] (juce::Graphics& g, bool c) { ui::dropShadow (g, key (10.5f, 10.25f), shadow, 0, 2, 6, c); } },
        { "inner", [&] (juce::Graphics& g, bool c) { ui::innerShadow (g, key (10.0f, 10.0f), shadow, 0, 2, 4, c); } },
        { "inner half a pixel on", [&] (juce::Graphics& g, bool c) { ui::innerShadow (g, key (10.5f, 10.5f), shadow, 0, 2, 4, c); } },
        { "drop cut by a clip", [&] (juce::Graphics& g, bool c) {
              // The clip stops at x = 20, which cuts through the key (x 10..28). So the cached
              // shadow must also honour the clip.
              g.reduceClipRegion (0, 0, 20, 40);
              ui::dropShadow (g, key (10.0f, 10.0f), shadow, 0, 0, 9, c);
          } },
    };
    // Non-integer scales move the shadow onto fractional device pixels. This is where a cached
    // bitmap and a fresh render are most likely to disagree.
    for (const auto scale : { 1.0f, 1.5f, 2.0f })
        for (const auto& test : cases)
        {
            const auto paintWith = [&] (bool cached) {
                return renderPainter (40, 40, [&] (juce::Graphics& g) {
                    g.fillAll (juce::Colours::white);
                    test.paint (g, cached);
                }, scale);
            };
            // One uncached reference per case and scale, which both cached passes are compared
            // against.
            const auto rendered = paintWith (false);
            for (int pass = 0; pass < 2; ++pass)
            {
                const auto cached = paintWith (true);
                // The comparison counts exact pixel mismatches, with no tolerance.
                int differing = 0;
                for (int y = 0; y < rendered.getHeight(); ++y)
                    for (int x = 0; x < rendered.getWidth(); ++x)
                        differing += rendered.getPixelAt (x, y) != cached.getPixelAt (x, y) ? 1 : 0;
                EXPECT_EQ (differing, 0) << test.name << " at scale " << scale << ", pass " << pass;
            }
        }
}

TEST (PanelLight, ShadowsPointAwayFromTheLightAndGrowWithDistance)
{
    // A point directly below the light (x = 330) gets no sideways offset, only a downward one.
    const auto below = ui::lightOffset ({ 330.0f, 190.0f });
    EXPECT_NEAR (below.x, 0.0f, 1.0e-5f);
    EXPECT_NEAR (below.y, 2.6f, 1.0e-5f);
    const auto farBelow = ui::lightOffset ({ 330.0f, 450.0f });
    // The same column but further from the light gives a longer offset.
    EXPECT_NEAR (farBelow.y, 3.6f, 1.0e-5f);
    // Right of the light and below it, the shadow points right and down. Left of it, the x offset
    // turns negative.
    const auto right = ui::lightOffset ({ 890.0f, 10.0f });
    EXPECT_GT (right.x, 0.0f);
    EXPECT_GT (right.y, 0.0f);
    EXPECT_LT (ui::lightOffset ({ 10.0f, 10.0f }).x, 0.0f);
}

TEST (DialGeometry, AnglesClampAndPointsTurnClockwiseFromTheTop)
{
    // π/180, converting degrees to radians.
    constexpr float degrees = 0.017453292f;
    // Values outside 0..1 clamp to the ends, so −1 gives the same angle as 0 and 2 the same as 1.
    EXPECT_FLOAT_EQ (ui::dialAngle (-1.0f), ui::dialAngle (0.0f));
    EXPECT_FLOAT_EQ (ui::dialAngle (0.0f), -135.0f * degrees);
    EXPECT_FLOAT_EQ (ui::dialAngle (2.0f), ui::dialAngle (1.0f));
    EXPECT_FLOAT_EQ (ui::dialAngle (1.0f), 135.0f * degrees);
    // The midpoint of the −135..135 sweep is 0, straight up.
    EXPECT_NEAR (ui::dialAngle (0.5f), 0.0f, 1.0e-6f);

    // Angle 0 points up, reducing y by the radius: (50, 50) with radius 10 gives (50, 40). A
    // quarter turn gives (60, 50), which is clockwise on screen.
    const auto up = ui::pointOnDial ({ 50, 50 }, 10, 0.0f);
    const auto right = ui::pointOnDial ({ 50, 50 }, 10, 90.0f * degrees);
    EXPECT_NEAR (up.x, 50.0f, 1.0e-5f);
    EXPECT_NEAR (up.y, 40.0f, 1.0e-5f);
    EXPECT_NEAR (right.x, 60.0f, 1.0e-4f);
    EXPECT_NEAR (right.y, 50.0f, 1.0e-4f);
}

TEST (HardwareDetails, SlotIsDarkWithItsShadowCastAwayFromTheLight)
{
    const juce::Colour panel (0xff8c8f8e);
    const juce::Rectangle<float> slot (60, 20, 30, 60); // centre (75, 50): light up and to the right
    const auto image = renderPainter (140, 100, [&] (juce::Graphics& g) {
        g.fillAll (panel);
        ui::paintSlot (g, slot);
    });
    // (75, 60) is well inside the 60..90 × 20..80 slot, on its floor.
    EXPECT_TRUE (pixelNear (image, 75, 60, juce::Colour (0xff050506), 6)) << "the slot's floor";
    // Four pixels under the top edge, inside the slot.
    EXPECT_TRUE (pixelNear (image, 75, 24, juce::Colours::black, 4)) << "deep shadow under the top edge";
    // Tolerance 0: at x = 120 the slot's painting must not reach the panel at all.
    EXPECT_TRUE (pixelNear (image, 120, 50, panel, 0)) << "panel well away from the slot";
    // Cast shadow: the light is at (330, -70), so the shadow falls to the left and down.
    EXPECT_LT (image.getPixelAt (58, 60).getBrightness(), image.getPixelAt (92, 60).getBrightness());
    // The light lip shows just below the bottom edge.
    EXPECT_GT (image.getPixelAt (75, 80).getBrightness(), image.getPixelAt (75, 19).getBrightness());
}

TEST (HardwareDetails, ScrewHeadIsLitFromTheUpperLeftAndHourglassHasItsWaist)
{
    // The arguments are the screw's position, and the checks assume the head covers the region
    // around (10..20, 10..20).
    const auto image = renderPainter (30, 30, [] (juce::Graphics& g) { ui::paintScrew (g, 10, 10); });
    // The upper-left highlight must be bright and at least 0.3 brighter than the lower right.
    const auto highlight = image.getPixelAt (14, 13).getBrightness();
    EXPECT_GT (highlight, 0.6f);
    EXPECT_GT (highlight, image.getPixelAt (19, 19).getBrightness() + 0.3f);
    EXPECT_GT (image.getPixelAt (9, 15).getAlpha(), 100) << "the dark seat ring";

    const auto mark = ui::hourglassPath ({ 0, 0, 100, 50 });
    EXPECT_TRUE (mark.contains (50.0f, 25.0f));
    // A waist of 8 % of 100 spans x 46..54, so x = 45 is just outside it.
    EXPECT_FALSE (mark.contains (45.0f, 25.0f)) << "the waist is 8 % of the width";
    // Points near the top-left and bottom-right corners are inside, so the shape spreads out to
    // the full width at top and bottom.
    EXPECT_TRUE (mark.contains (5.0f, 1.0f));
    EXPECT_TRUE (mark.contains (95.0f, 49.0f));
    // The mark fills its rectangle exactly, with no margin or overshoot.
    EXPECT_EQ (mark.getBounds(), juce::Rectangle<float> (0, 0, 100, 50));
}

// A window dragged to any size scales by a factor whose reciprocal is not exact in floats; the
// sprite must still be kept and blitted there, not drawn (and resampled) again on every paint.
TEST (Sprites, AreKeptAtEveryScaleAndMatchTheDirectDrawing)
{
    // Half-pixel edges, so the sprite's device-pixel alignment matters at every scale.
    const juce::Rectangle<float> area { 6.5f, 6.5f, 28.0f, 28.0f };
    // A radial glow from the centre out to the right edge, fading to transparent.
    const auto glow = [area] (juce::Graphics& g) {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xc0ffd890), area.getCentreX(), area.getCentreY(),
                                                 juce::Colours::transparentBlack, area.getRight(), area.getCentreY(), true));
        g.fillEllipse (area);
    };
    // 1.28 and 1.50111 are scales that land the sprite on fractional device pixels, and 1.50111 is
    // close to 1.5. Both must still share the single stored sprite.
    for (const auto scale : { 1.0f, 1.28f, 1.5f, 1.50111f, 2.0f })
    {
        // Cleared per scale, so the count of 1 refers to this scale's sprite alone.
        ui::clearImageCache();
        const auto paintWith = [&] (bool asSprite) {
            return renderPainter (40, 40, [&] (juce::Graphics& g) {
                g.fillAll (grey (90));
                if (asSprite)
                    ui::drawSprite (g, "glow", area, glow);
                else
                    glow (g);
            }, scale);
        };
        const auto direct = paintWith (false);
        const auto fromSprite = paintWith (true);
        // Exactly one sprite is stored, which shows the second paint at this scale reused a single
        // cached entry rather than adding another.
        EXPECT_EQ (storedSprites(), 1) << "at scale " << scale;
        // At most 1 level per channel of rounding difference from the direct drawing.
        EXPECT_LE (largestDifference (direct, fromSprite), 1) << "at scale " << scale;
    }
}
