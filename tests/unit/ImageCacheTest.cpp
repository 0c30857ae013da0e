/*
 * Tests the shared image cache. Keys read "e<era>|s<scale>|<name>". Storing replaces an equal key
 * and drops the same era and name at other scales. keepCachedEras drops every era not listed. Keys
 * without the era and scale prefix are left alone by both rules. Blank images have at least one
 * transparent pixel, and images handed out stay usable after the cache is cleared.
 */
#include "ui/ImageCache.h"
#include "ui/ProceduralMaps.h"

#include <gtest/gtest.h>

using namespace tarvo::ui;

namespace
{
class ImageCacheTest : public ::testing::Test
{
protected:
    // The cache is global, so it is cleared before and after each test to stop entries leaking
    // between tests.
    void SetUp() override { clearImageCache(); }
    void TearDown() override { clearImageCache(); }

    static void putAll (const std::vector<juce::String>& keys)
    {
        // Writes straight into the map instead of calling storeImage, so seeding evicts nothing.
        for (const auto& key : keys)
            imageCache()[key] = blankImage (2, 2);
    }

    static std::vector<juce::String> keys()
    {
        std::vector<juce::String> result;
        // The expected lists below are in sorted order, so the cache must iterate its keys sorted.
        // For example, "e10|" sorts before "e1|s" because '0' comes before '|'.
        for (const auto& entry : imageCache())
            result.push_back (entry.first);
        return result;
    }
};
} // namespace

TEST_F (ImageCacheTest, KeysCarryEraScaleAsShortestTextAndName)
{
    // The scale is printed as its shortest text: 2.0 becomes "s2" and 1.5 stays "s1.5".
    EXPECT_EQ (cacheKey (1, 2.0f, "knob/23/-2.35/77/0.38/1.04/0"), "e1|s2|knob/23/-2.35/77/0.38/1.04/0");
    EXPECT_EQ (cacheKey (0, 1.5f, "plate/a|b"), "e0|s1.5|plate/a|b");
    EXPECT_EQ (cacheKey (3, 1.25f, "strip"), "e3|s1.25|strip");
}

TEST_F (ImageCacheTest, StoringTheSameKeyTwiceKeepsTheSecondImage)
{
    const auto first = blankImage (3, 3);
    const auto second = blankImage (3, 3);
    storeImage ("e1|s2|knob/A", first);
    storeImage ("e1|s2|knob/A", second);

    ASSERT_EQ (imageCache().size(), 1u);
    // == compares image handles, so true means the stored entry is the second image object itself.
    EXPECT_TRUE (imageCache().at ("e1|s2|knob/A") == second); // same pixel data, not just equal pixels
    EXPECT_FALSE (imageCache().at ("e1|s2|knob/A") == first);
}

TEST_F (ImageCacheTest, StoringDropsOnlyTheSameEraAndNameAtOtherScales)
{
    putAll ({ "e1|s1.5|knob/A", "e1|s1|knob/A", "e2|s1.5|knob/A", "e1|s1.5|knob/B", "e10|s1|knob/A",
              "e1|s1|knob/A/x", "grain", "toggle/up@2" });
    // Only "e1|s1.5|knob/A" and "e1|s1|knob/A" share era 1 and the name knob/A, so only those two
    // go. Era 10, era 2, knob/B, knob/A/x and the unprefixed keys stay.
    storeImage ("e1|s2|knob/A", blankImage (1, 1));

    EXPECT_EQ (keys(), (std::vector<juce::String> { "e10|s1|knob/A", "e1|s1.5|knob/B", "e1|s1|knob/A/x",
                                                    "e1|s2|knob/A", "e2|s1.5|knob/A", "grain",
                                                    "toggle/up@2" }));
}

TEST_F (ImageCacheTest, NamesContainingBarsCompareWhole)
{
    putAll ({ "e0|s1|plate/a|b", "e0|s1|plate/a|c" });
    // The name is everything after the second bar, so "plate/a|b" is matched whole and "plate/a|c"
    // survives.
    storeImage ("e0|s2|plate/a|b", blankImage (1, 1));
    EXPECT_EQ (keys(), (std::vector<juce::String> { "e0|s1|plate/a|c", "e0|s2|plate/a|b" }));
}

TEST_F (ImageCacheTest, KeepingErasDropsOtherErasOnly)
{
    struct Case
    {
        std::vector<int> eras;
        std::vector<juce::String> left;
    };
    const std::vector<Case> cases {
        { { 1, 1 }, { "e1|s1|knob/A", "e1|s2|strip", "grain", "toggle/down@1.5" } },
        { { 0, 10 }, { "e0|s1|knob/A", "e10|s1|knob/A", "grain", "toggle/down@1.5" } },
        { {}, { "grain", "toggle/down@1.5" } },
    };
    // Listing era 1 twice acts like listing it once. Keeping era 1 does not keep era 10. An empty
    // list drops every era-keyed entry but keeps the unprefixed ones.
    for (const auto& c : cases)
    {
        clearImageCache();
        putAll ({ "e0|s1|knob/A", "e1|s1|knob/A", "e1|s2|strip", "e10|s1|knob/A", "grain", "toggle/down@1.5" });
        keepCachedEras (c.eras);
        EXPECT_EQ (keys(), c.left) << "eras listed: " << c.eras.size();
    }
}

TEST_F (ImageCacheTest, BlankImagesAreTransparentArgbOfAtLeastOnePixel)
{
    // Sizes of zero or below become 1, giving a 1 x 1 image.
    const auto tiny = blankImage (0, -5);
    EXPECT_EQ (tiny.getWidth(), 1);
    EXPECT_EQ (tiny.getHeight(), 1);
    EXPECT_EQ (tiny.getPixelAt (0, 0).getARGB(), 0u);

    const auto image = blankImage (7, 3);
    EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (7, 3));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ (image.getPixelAt (x, y).getARGB(), 0u);
}

TEST_F (ImageCacheTest, ImagesHeldBeforeClearingStayDrawableAndTheNextRequestRendersAgain)
{
    // A second request returns the cached handle, not a new render.
    const auto held = grainImage();
    EXPECT_TRUE (grainImage() == held) << "a second request is a hit";

    clearImageCache();
    EXPECT_TRUE (imageCache().empty());
    // The caller's handle keeps the pixel data alive, so the image can still be read and drawn
    // after the cache drops it.
    const auto pixel = held.getPixelAt (5, 9); // still valid after the cache let go of it
    juce::Image canvas (juce::Image::ARGB, 4, 4, true);
    juce::Graphics (canvas).drawImageAt (held, 0, 0);

    // A fresh render is a new object with the same pixel at the probed point, and it is cached
    // again under "grain".
    const auto fresh = grainImage();
    EXPECT_FALSE (fresh == held);
    EXPECT_EQ (fresh.getPixelAt (5, 9).getARGB(), pixel.getARGB());
    EXPECT_EQ (imageCache().count ("grain"), 1u);
}
