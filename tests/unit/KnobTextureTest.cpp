// Expected looks and pixels were computed from the knob formulas by an independent implementation.
// TARVO_GOLDEN_PRINT=1 prints the pixels of the current build as table rows.
#include "ui/EraTint.h"
#include "ui/ImageCache.h"
#include "ui/KnobTexture.h"
#include "ui/MinimalStandardRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

using namespace tarvo::ui;

namespace
{
// Setting TARVO_GOLDEN_PRINT to any value switches the pixel test from checking to printing.
bool printing() { return std::getenv ("TARVO_GOLDEN_PRINT") != nullptr; }

class KnobTextureTest : public ::testing::Test
{
protected:
    // Clears the cache before and after each test, so every render in a test starts uncached.
    void SetUp() override { clearImageCache(); }
    void TearDown() override { clearImageCache(); }
};

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // A different size or format counts as a difference before any bytes are compared.
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return false;
    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
    // Compares line by line, using only width * pixelStride bytes per line, so any padding past a
    // line's pixels is ignored.
    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;
    return true;
}

// A knob on the left of the panel, below the light: its light comes from the upper right.
KnobLook leftKnob (int era = 1, int style = -1) { return makeKnobLook (120.0f, 300.0f, 23.0f, era, style); }
} // namespace

TEST (KnobLook, FollowsFromThePositionRelativeToTheLight)
{
    struct Case
    {
        float x, y;
        std::int32_t seed;
        float lightAngle, shadowLength, brightness;
    };
    // Each row fixes a position and the seed, light angle, shadow length and brightness it must
    // give. The last three rows probe seed rounding at small and negative positions.
    const Case cases[] {
        { 330.0f, -70.0f, 1401, 0.0f, 0.26f, 1.08f },  // under the light: shortest shadow, brightest top
        { 330.0f, 350.0f, 6861, -1.5f, 0.6f, 0.98f },  // 420 px away: longest shadow
        { 330.0f, 530.0f, 9201, -1.45f, 0.6f, 0.96f }, // 600 px away: darkest top
        { 120.0f, 300.0f, 4741, -0.95f, 0.6f, 0.98f },
        { 0.5f, 1.0f, 18, -0.3f, 0.52f, 1.0f },        // 7x + 13y = 16.5 rounds away from zero
        { -10.0f, 0.0f, 2147482931, -0.25f, 0.52f, 1.0f }, // negative positions still give positive seeds
        { -1.0f, 0.5f, 2147483000, -0.35f, 0.52f, 1.0f },  // ... and never zero
    };
    for (const auto& c : cases)
    {
        // Era 2 and style 1 are fixed here, so the checks below show that radius, era and style
        // pass through unchanged.
        const auto look = makeKnobLook (c.x, c.y, 23.0f, 2, 1);
        SCOPED_TRACE (std::to_string (c.x) + "," + std::to_string (c.y));
        EXPECT_EQ (look.seed, c.seed);
        EXPECT_FLOAT_EQ (look.lightAngle, c.lightAngle);
        EXPECT_FLOAT_EQ (look.shadowLength, c.shadowLength);
        EXPECT_FLOAT_EQ (look.brightness, c.brightness);
        EXPECT_EQ (look.radius, 23.0f);
        EXPECT_EQ (look.era, 2);
        EXPECT_EQ (look.style, 1);
    }
}

TEST (KnobLook, SeedsStayInTheGeneratorsRangeEverywhere)
{
    // The 37.25 and 41.5 steps sample positions across ±4000. Every seed must lie in 1 to
    // 2147483000.
    for (float x = -4000.0f; x <= 4000.0f; x += 37.25f)
        for (float y = -4000.0f; y <= 4000.0f; y += 41.5f)
        {
            const auto seed = makeKnobLook (x, y, 20.0f, 1, -1).seed;
            ASSERT_GE (seed, 1) << x << "," << y;
            ASSERT_LE (seed, 2147483000) << x << "," << y;
        }
    for (const float x : { -3.0e8f, 3.0e8f, -1.0f / 7.0f })
    {
        // Extreme x values of ±3e8, and the fraction -1/7, must still give a usable seed.
        // nextUniform advances state in place, so two draws must both be positive and must differ.
        std::int64_t state = makeKnobLook (x, 0.0f, 20.0f, 1, -1).seed;
        ASSERT_GE (state, 1);
        const double first = nextUniform (state);
        const double second = nextUniform (state);
        EXPECT_GT (first, 0.0);
        EXPECT_GT (second, 0.0);
        EXPECT_NE (first, second);
    }
}

TEST_F (KnobTextureTest, MatchesTheFormulasAtBothPixelScales)
{
    struct Pixel
    {
        float scale;
        int size, row, column;
        int r, g, b, a;
    };
    // Scale 1 gives an 88 px image and scale 2 a 175 px image. Each row names a pixel by row and
    // column and gives its expected RGBA.
    const Pixel pixels[] {
        { 1.0f, 88, 44, 44, 116, 115, 113, 255 },   // centre spot
        { 1.0f, 88, 36, 48, 222, 219, 216, 255 },   // machined top towards the light
        { 1.0f, 88, 44, 26, 135, 135, 136, 255 },   // machined top
        { 1.0f, 88, 21, 44, 116, 117, 119, 230 },   // rim edge over skirt and shadow
        { 1.0f, 88, 0, 0, 0, 0, 0, 0 },             // corner: nothing
        { 2.0f, 175, 87, 87, 143, 141, 139, 255 },
        { 2.0f, 175, 73, 96, 211, 208, 205, 255 },
        { 2.0f, 175, 87, 52, 137, 137, 138, 255 },
        { 2.0f, 175, 42, 87, 137, 139, 141, 255 },
        { 2.0f, 175, 120, 60, 215, 213, 212, 255 },
        { 2.0f, 175, 141, 48, 0, 0, 0, 173 },       // cast shadow only: black
        { 2.0f, 175, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& p : pixels)
    {
        const auto image = renderKnobTexture (leftKnob(), p.scale);
        ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (p.size, p.size)) << "scale " << p.scale;
        const auto c = image.getPixelAt (p.column, p.row);
        // In printing mode each measured pixel is written as a table row, and nothing is checked.
        if (printing())
        {
            std::cout << "        { " << p.scale << "f, " << p.size << ", " << p.row << ", " << p.column << ", "
                      << (int) c.getRed() << ", " << (int) c.getGreen() << ", " << (int) c.getBlue() << ", "
                      << (int) c.getAlpha() << " },\n";
            continue;
        }
        SCOPED_TRACE ("scale " + std::to_string (p.scale) + " row " + std::to_string (p.row) + " column "
                      + std::to_string (p.column));
        EXPECT_NEAR (c.getAlpha(), p.a, 1);
        // Unpremultiplying a partly covered pixel loses a little precision.
        const int tolerance = p.a == 255 ? 1 : 2;
        EXPECT_NEAR (c.getRed(), p.r, tolerance);
        EXPECT_NEAR (c.getGreen(), p.g, tolerance);
        EXPECT_NEAR (c.getBlue(), p.b, tolerance);
    }
}

TEST_F (KnobTextureTest, ImageSideIsThreePointEightRadiiInPixels)
{
    struct Case
    {
        float radius, scale;
        int side;
    };
    // The side is 3.8 × radius × scale, rounded up. For example, 23 × 3.8 = 87.4 gives 88, and 30
    // × 3.8 × 1.25 = 142.5 gives 143.
    for (const auto& c : { Case { 23.0f, 1.0f, 88 }, Case { 23.0f, 1.5f, 132 }, Case { 23.0f, 2.0f, 175 },
                           Case { 30.0f, 1.25f, 143 }, Case { 14.0f, 8.0f, 426 } })
    {
        auto look = leftKnob();
        look.radius = c.radius;
        EXPECT_EQ (renderKnobTexture (look, c.scale).getWidth(), c.side) << c.radius << " at " << c.scale;
    }
}

TEST_F (KnobTextureTest, TheSameLookGivesTheSamePixelsEveryTime)
{
    for (const float scale : { 1.0f, 2.0f })
    {
        // The cache is cleared between the two renders, so the second is a new object rather than
        // a hit. Equal pixels then show that rendering is deterministic.
        const auto first = renderKnobTexture (leftKnob (0, 1), scale);
        clearImageCache();
        const auto second = renderKnobTexture (leftKnob (0, 1), scale);
        EXPECT_FALSE (first == second) << "rendered twice";
        EXPECT_TRUE (samePixels (first, second)) << "scale " << scale;
    }
}

TEST_F (KnobTextureTest, IsCachedPerEraScaleAndLook)
{
    // The key lists the look's values in this initialiser order, except the era. The era, 1, leads
    // the key together with the scale, 2.
    const KnobLook look { 23.0f, -2.35f, 77, 0.38f, 1.04f, 1, 0 };
    const auto image = renderKnobTexture (look, 2.0f);
    ASSERT_EQ (imageCache().count ("e1|s2|knob/23/-2.35/77/0.38/1.04/0"), 1u);
    EXPECT_TRUE (renderKnobTexture (look, 2.0f) == image) << "a hit hands out the stored image";

    auto otherEra = look;
    otherEra.era = 2;
    renderKnobTexture (otherEra, 2.0f);
    auto otherSeed = look;
    otherSeed.seed = 78;
    renderKnobTexture (otherSeed, 2.0f);
    // A different era and a different seed each add an entry, making three.
    EXPECT_EQ (imageCache().size(), 3u);

    // Rendering the same look and era at 1.5 drops its scale-2 entry, while era 2's entry stays.
    const auto smaller = renderKnobTexture (look, 1.5f);
    EXPECT_EQ (imageCache().count ("e1|s2|knob/23/-2.35/77/0.38/1.04/0"), 0u) << "the other scale is dropped";
    EXPECT_TRUE (imageCache().at ("e1|s1.5|knob/23/-2.35/77/0.38/1.04/0") == smaller);
    EXPECT_EQ (imageCache().count ("e2|s2|knob/23/-2.35/77/0.38/1.04/0"), 1u);
    EXPECT_EQ (imageCache().size(), 3u);
    // The caller's handle keeps the dropped image's pixels alive.
    EXPECT_EQ (image.getWidth(), 175) << "the dropped image stays usable";
}

TEST_F (KnobTextureTest, ErasGradeTheShadedColours)
{
    // Era 1 is the reference. For each other era, every opaque pixel must equal eraTint applied to
    // the era-1 pixel at the same spot.
    const auto plain = renderKnobTexture (leftKnob (1), 1.0f);
    for (const int era : { 0, 2, 3 })
    {
        const auto graded = renderKnobTexture (leftKnob (era), 1.0f);
        int compared = 0;
        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
            {
                const auto p = plain.getPixelAt (x, y);
                // Partly covered pixels are skipped. Only fully opaque ones must match exactly.
                if (p.getAlpha() != 255)
                    continue;
                ASSERT_EQ (graded.getPixelAt (x, y).getARGB(), eraTint (p, era).getARGB()) << era << " at " << x << "," << y;
                ++compared;
            }
        // More than 1000 compared pixels keeps the check from passing on an almost empty image.
        EXPECT_GT (compared, 1000);
    }
}

TEST_F (KnobTextureTest, SmudgeStylesLightenTheirOwnPartOfTheTop)
{
    const auto plain = renderKnobTexture (leftKnob (1, -1), 2.0f);
    const double centre = plain.getWidth() / 2.0;
    // 46 px is the radius of 23 at scale 2.
    const double radius = 46.0;

    for (const int style : { 0, 1, 2, 3 })
    {
        const auto smudged = renderKnobTexture (leftKnob (1, style), 2.0f);
        double sumX = 0.0, sumY = 0.0;
        int changed = 0;
        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
            {
                const auto before = plain.getPixelAt (x, y);
                const auto after = smudged.getPixelAt (x, y);
                if (before == after)
                    continue;
                // Every pixel a smudge changes lies within 0.72 radii of the centre, only gets
                // redder or stays the same, and keeps its alpha.
                ASSERT_LT (std::hypot (x + 0.5 - centre, y + 0.5 - centre), 0.72 * radius) << "style " << style;
                EXPECT_GE (after.getRed(), before.getRed());
                EXPECT_EQ (after.getAlpha(), before.getAlpha());
                sumX += x + 0.5 - centre;
                sumY += y + 0.5 - centre;
                ++changed;
            }
        ASSERT_GT (changed, 100) << "style " << style;
        // Style 0 lies towards the right and top of the face, the others towards the left and bottom.
        const bool rightAndTop = sumX / changed > 0.0 && sumY / changed < 0.0;
        const bool leftAndBottom = sumX / changed < 0.0 && sumY / changed > 0.0;
        EXPECT_TRUE (style == 0 ? rightAndTop : leftAndBottom) << "style " << style << " centroid "
                                                               << sumX / changed << "," << sumY / changed;
    }
}
