// The bat-handle toggle's rendered images: their sizes, cache keys and shared wear, and the
// BatToggle's choice of image scale and its own copies per window scale.
#include "tests/support/ui/UiTestSupport.h"

#include "ui/Buttons.h"
#include "ui/ImageCache.h"
#include "ui/ImageScale.h"
#include "ui/ToggleImage.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::ui::imageCache;
using tarvo::ui::renderToggleImage;

bool cached (const char* key) { return imageCache().count (key) > 0; }

class ToggleImageTest : public testing::Test
{
protected:
    void SetUp() override { tarvo::ui::clearImageCache(); }
    void TearDown() override { tarvo::ui::clearImageCache(); }
};

TEST_F (ToggleImageTest, ImageFillsTheButtonAtEveryScale)
{
    const std::tuple<float, int, int> sizes[] = { { 1.0f, 34, 66 }, { 1.5f, 51, 99 }, { 2.0f, 68, 131 } };
    for (const auto& [scale, w, h] : sizes)
    {
        const auto image = renderToggleImage (true, scale);
        EXPECT_EQ (image.getWidth(), w) << scale;
        EXPECT_EQ (image.getHeight(), h) << scale;
    }
}

TEST_F (ToggleImageTest, StatesAreCachedSideBySideAndANewScaleReplacesOnlyItsState)
{
    const auto up1 = renderToggleImage (true, 1.0f);
    renderToggleImage (false, 1.0f);
    EXPECT_TRUE (cached ("toggle/up@1"));
    EXPECT_TRUE (cached ("toggle/down@1"));
    EXPECT_EQ (renderToggleImage (true, 1.0f), up1); // a hit is the same image

    imageCache()["e1|s1|knob"] = tarvo::ui::blankImage (4, 4);
    renderToggleImage (true, 2.0f);
    EXPECT_TRUE (cached ("toggle/up@2"));
    EXPECT_FALSE (cached ("toggle/up@1"));
    EXPECT_TRUE (cached ("toggle/down@1"));
    EXPECT_TRUE (cached ("e1|s1|knob"));
}

TEST_F (ToggleImageTest, BothStatesShareTheWearAndLeaveTheCornersClear)
{
    const auto on = renderToggleImage (true, 2.0f);
    const auto off = renderToggleImage (false, 2.0f);

    // Left of the lever and its shadow the two states are the same picture: plate, scratches, dust.
    for (int y = 0; y < on.getHeight(); ++y)
        for (int x = 0; x < 14; ++x)
            ASSERT_EQ (on.getPixelAt (x, y), off.getPixelAt (x, y)) << x << ", " << y;

    for (const auto& image : { on, off })
        for (const auto& corner : { juce::Point<int> (0, 0), { image.getWidth() - 1, 0 }, { 0, image.getHeight() - 1 } })
            EXPECT_EQ (image.getPixelAt (corner.x, corner.y).getAlpha(), 0);

    // The lever's steel is where its state puts it: the ball high when on, low when off.
    const auto ballOn = on.getPixelAt (34, juce::roundToInt (11.6f * 2.2666f));
    const auto ballOff = off.getPixelAt (34, juce::roundToInt (45.2f * 2.2666f));
    EXPECT_GT (ballOn.getBrightness(), 0.6f);
    EXPECT_GT (ballOff.getBrightness(), 0.6f);
    EXPECT_LT (on.getPixelAt (34, juce::roundToInt (45.2f * 2.2666f)).getBrightness(), 0.3f);
}

TEST_F (ToggleImageTest, BatToggleDrawsTheImageOfTheNextQuarterScale)
{
    EXPECT_EQ (tarvo::ui::cachedImageScale (1.0f), 1.0f);
    EXPECT_EQ (tarvo::ui::cachedImageScale (1.3f), 1.5f);
    EXPECT_EQ (tarvo::ui::cachedImageScale (1.252f), 1.25f);
    EXPECT_EQ (tarvo::ui::cachedImageScale (0.5f), 1.0f);
    EXPECT_EQ (tarvo::ui::cachedImageScale (12.0f), 8.0f);

    tarvo::ui::BatToggle bat;
    tarvo::test::ui::renderComponent (bat, 1.3f);
    EXPECT_EQ (bat.renderedScale (true), 1.5f);
    EXPECT_TRUE (cached ("toggle/up@1.5"));
    tarvo::test::ui::renderComponent (bat, 1.0f);
    EXPECT_EQ (bat.renderedScale (true), 1.0f);
}

TEST_F (ToggleImageTest, TogglesInWindowsOfDifferentScalesKeepTheirOwnImages)
{
    tarvo::ui::BatToggle small, large;
    tarvo::test::ui::renderComponent (small, 1.0f);
    tarvo::test::ui::renderComponent (large, 2.0f);
    ASSERT_TRUE (cached ("toggle/up@2"));
    ASSERT_FALSE (cached ("toggle/up@1"));

    // Repainting the small one must not render its image again (which would evict the large one's).
    const auto picture = tarvo::test::ui::renderComponent (small, 1.0f);
    EXPECT_FALSE (cached ("toggle/up@1"));
    EXPECT_TRUE (cached ("toggle/up@2"));
    EXPECT_GT (picture.getPixelAt (17, 40).getAlpha(), 200); // and it still draws the switch
}
} // namespace
