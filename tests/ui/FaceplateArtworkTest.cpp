// The faceplate's artwork rendered for real: the serial plate's colours and the first revision's
// band legends at fixed points in every era and at both scales, the live key glows and signal
// lamp, what the plate prints, and when the three cached layers are rendered, looked up or reused.
#include "editor/CacheKeeper.h"
#include "editor/Faceplate.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/EraSkins.h"
#include "ui/Fonts.h"
#include "ui/ImageCache.h"
#include "ui/TextLine.h"
#include "ui/ValueBubble.h"

#include <gtest/gtest.h>

#include <memory>

using tarvo::editor::Faceplate;
using namespace tarvo::test::ui;

namespace
{
class FaceplateArtworkTest : public testing::Test
{
protected:
    FaceplateArtworkTest()
    {
        // The layers are checked in the shared cache, which no editor keeps here: an editor closed
        // earlier in the process must not have the cache emptied in the middle of a test.
        tarvo::editor::stopCacheKeeper();
        tarvo::ui::clearImageCache();
        processor.instanceSerial = 412;
    }
    ~FaceplateArtworkTest() override { tarvo::ui::clearImageCache(); }

    std::unique_ptr<Faceplate> make (int unit, int era)
    {
        processor.setPlainValue (unit == 1 ? "era" : "era2", (float) era);
        auto plate = std::make_unique<Faceplate> (processor, bubble, unit, false, 0);
        return plate;
    }

    void setEra (Faceplate& plate, int era)
    {
        processor.setPlainValue (plate.getUnit() == 1 ? "era" : "era2", (float) era);
        runPostedMessages();
        ASSERT_EQ (plate.getEra(), era);
    }

    TarvoProcessor processor;
    tarvo::ui::ValueBubble bubble;
};

bool samePixelData (const juce::Image& a, const juce::Image& b)
{
    return a.isValid() && a.getPixelData() == b.getPixelData();
}

float brightness (juce::Colour c) { return c.getPerceivedBrightness(); }

// The brightest or darkest pixel inside the panel rectangle area (panel pixels) of a render at scale.
juce::Colour extremePixel (const juce::Image& image, juce::Rectangle<float> area, float scale, bool brightest)
{
    const auto pixels = (area * scale).getSmallestIntegerContainer().getIntersection (image.getBounds());
    auto best = image.getPixelAt (pixels.getX(), pixels.getY());
    for (int y = pixels.getY(); y < pixels.getBottom(); ++y)
        for (int x = pixels.getX(); x < pixels.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (brightest ? brightness (c) > brightness (best) : brightness (c) < brightness (best))
                best = c;
        }
    return best;
}

// Legend glyphs in the plate's dark ink: dark strokes (the engraving's shade passes are darker
// still) and nothing lighter than the engraved plate around them, as a light ink would be.
void expectDarkInk (const juce::Image& image, juce::Rectangle<float> area, float scale)
{
    EXPECT_LT (brightness (extremePixel (image, area, scale, false)), 0.2f);
    EXPECT_LT (brightness (extremePixel (image, area, scale, true)), 0.9f);
}

// Where an anchored legend's glyphs lie: its drawText box, the text's own width wide.
juce::Rectangle<float> legendArea (const juce::String& text, float x, float y, float height, int anchor, const juce::Font& font)
{
    const auto width = tarvo::ui::textLineWidth (font, text);
    const auto left = anchor == 0 ? x : anchor == 1 ? x - 0.5f * width : x - width;
    return { left, y + 1.0f, width, height - 2.0f };
}
} // namespace

TEST_F (FaceplateArtworkTest, SerialPlateShowsTheColoursOfEachEraAtBothScales)
{
    // The rim shows as a 1-px frame left of the face; the face between two of its lines is accent 2.
    const juce::uint32 rims[] = { 0xff0d2447, 0xff3a4247, 0xff000000, 0xff3d2e12 };
    for (int era = 0; era < 4; ++era)
    {
        auto plate = make (1, era);
        for (const auto scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE ("era " + std::to_string (era) + " scale " + std::to_string (scale));
            const auto image = renderComponent (*plate, scale);
            const auto at = [scale] (float v) { return (int) (v * scale); };
            EXPECT_TRUE (pixelNear (image, at (3), at (110), juce::Colour (rims[era]), 1));
            EXPECT_TRUE (pixelNear (image, at (3), at (180), juce::Colour (rims[era]), 1));
            EXPECT_TRUE (pixelNear (image, at (17), at (111), tarvo::ui::eraSkin (era).bandMid, 6));
            EXPECT_TRUE (pixelNear (image, at (450), at (292), juce::Colours::black, 0)) << "the bottom edge";
        }
    }
}

TEST_F (FaceplateArtworkTest, FirstRevisionPrintsRatioAndMeterLightOnItsBlueBand)
{
    const auto l0 = tarvo::ui::font (tarvo::ui::Face::barlowCondensedSemiBold, 12.5f, 0.09f), l1 = tarvo::ui::font (tarvo::ui::Face::barlowCondensedSemiBold, 11.0f, 0.09f);
    const auto ratio = legendArea ("RATIO", 483.0f, 44.0f, 16.0f, 1, l0);
    const auto meter = legendArea ("METER", 733.0f, 44.0f, 16.0f, 1, l0);
    const auto gr = legendArea ("GR", 764.0f, 70.0f, 13.0f, 0, l1);
    const auto twenty = legendArea ("20", 452.0f, 70.0f, 13.0f, 2, l1);
    const juce::Colour bandInk (0xfff4f1e8);

    auto plate = make (1, 0);
    for (const auto scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));
        const auto image = renderComponent (*plate, scale);
        // The band itself, under the VU meter.
        const auto band = image.getPixelAt ((int) (600 * scale), (int) (238 * scale));
        EXPECT_GT ((int) band.getBlue(), (int) band.getRed() + 60) << band.toString();

        // The legend ink is worn by the dimple map (at least 0.9 over most of the plate).
        for (const auto& area : { ratio, meter })
        {
            const auto ink = extremePixel (image, area, scale, true);
            EXPECT_NEAR (ink.getRed(), bandInk.getRed(), 24) << ink.toString();
            EXPECT_NEAR (ink.getGreen(), bandInk.getGreen(), 24) << ink.toString();
            EXPECT_NEAR (ink.getBlue(), bandInk.getBlue(), 24) << ink.toString();
        }
        // Beside the band the legends keep the plate's dark ink.
        expectDarkInk (image, gr, scale);
        expectDarkInk (image, twenty, scale);
    }

    setEra (*plate, 2); // no band: METER in the dark ink, on grey
    const auto late = renderComponent (*plate);
    expectDarkInk (late, meter.withX (meter.getX() + 7.0f), 1.0f);
    EXPECT_LT (std::abs ((int) late.getPixelAt (600, 238).getBlue() - (int) late.getPixelAt (600, 238).getRed()), 30);
}

TEST_F (FaceplateArtworkTest, KeyGlowsAndTheLampFollowThePanelSwitchAndTheHostBypass)
{
    processor.meterMode.store (0);
    auto plate = make (1, 1);
    const juce::Point<int> beside (757, 85); // right of meter key 0's slot, inside its glow
    const juce::Point<int> lens (818, 42);   // in the lamp's lens, off its hourglass

    processor.rmsLevel.store (0.5f);
    for (int tick = 0; tick < 60; ++tick)
        plate->timerCallback();
    ASSERT_TRUE (plate->isLampOn());
    const auto lit = renderComponent (*plate);

    plate->getBypassKey().setToggleState (false, juce::sendNotification);
    for (int tick = 0; tick < 60; ++tick)
        plate->timerCallback();
    EXPECT_FALSE (plate->isLampOn());
    EXPECT_TRUE (plate->getMeterKey (0).getToggleState()) << "the key stays lit";
    const auto switchedOff = renderComponent (*plate);

    const auto glowOn = lit.getPixelAt (beside.x, beside.y), glowOff = switchedOff.getPixelAt (beside.x, beside.y);
    EXPECT_GT ((int) glowOn.getRed() - (int) glowOff.getRed(), 12) << glowOn.toString() << " / " << glowOff.toString();
    EXPECT_GT (lit.getPixelAt (lens.x, lens.y).getRed(), 0xc0) << "a lit lens is bright red-orange";
    EXPECT_LT (switchedOff.getPixelAt (lens.x, lens.y).getRed(), 0x9c) << "a dark lens is deep red";

    // The host's bypass darkens both as the panel switch does.
    plate->getBypassKey().setToggleState (true, juce::sendNotification);
    processor.bypassActive.store (true);
    for (int tick = 0; tick < 60; ++tick)
        plate->timerCallback();
    const auto hostBypassed = renderComponent (*plate);
    processor.bypassActive.store (false);
    EXPECT_TRUE (pixelNear (hostBypassed, beside.x, beside.y, glowOff, 1));
    EXPECT_TRUE (pixelNear (hostBypassed, lens.x, lens.y, switchedOff.getPixelAt (lens.x, lens.y), 1));
}

TEST_F (FaceplateArtworkTest, PlatePrintsTheSerialAndOnUnitTwoItsDualUnitMode)
{
    processor.instanceSerial = 733;
    auto one = make (1, 1);
    EXPECT_EQ (one->serialPlateText(), "SERIAL No. 020-0733");
    EXPECT_EQ (one->plateTitle(), juce::String::fromUTF8 ("REV. D (LN) \xc2\xb7 LOW NOISE"));

    auto two = make (2, 1);
    two->setDualUnitMode (1);
    EXPECT_EQ (two->serialPlateText(), "SERIAL No. 020-0002") << "whatever the serial";
    EXPECT_EQ (two->plateTitle(), juce::String::fromUTF8 ("UNIT 2 \xc2\xb7 REV. D (LN) \xc2\xb7 LOW NOISE \xc2\xb7 SERIES"));
    two->setDualUnitMode (2);
    EXPECT_EQ (two->plateTitle(), juce::String::fromUTF8 ("UNIT 2 \xc2\xb7 REV. D (LN) \xc2\xb7 LOW NOISE \xc2\xb7 PARALLEL"));
}

TEST_F (FaceplateArtworkTest, LayersAreRenderedOncePerEraScaleAndPanelIdentity)
{
    auto plate = make (1, 1);
    renderComponent (*plate);
    const auto first = plate->getPlateImage();
    ASSERT_EQ (first.getBounds(), juce::Rectangle<int> (900, 293));
    EXPECT_EQ (plate->getChannelsImage().getBounds(), juce::Rectangle<int> (324, 206));
    EXPECT_EQ (plate->getOverImage().getBounds(), juce::Rectangle<int> (900, 293));
    EXPECT_EQ (plate->layerName(), "plate/412");
    EXPECT_TRUE (samePixelData (tarvo::ui::imageCache()[tarvo::ui::cacheKey (1, 1.0f, "plate/412") + "/plate"], first));

    // Live changes repaint over the same layers.
    processor.rmsLevel.store (0.5f);
    for (int tick = 0; tick < 20; ++tick)
        plate->timerCallback();
    processor.setPlainValue ("ratio3", 1.0f);
    plate->getMeterKey (2).triggerClick();
    plate->getBypassKey().setToggleState (false, juce::sendNotification);
    runPostedMessages();
    renderComponent (*plate);
    EXPECT_TRUE (samePixelData (plate->getPlateImage(), first));

    // A new era renders new layers; the old era's come back from the cache.
    setEra (*plate, 3);
    renderComponent (*plate);
    EXPECT_FALSE (samePixelData (plate->getPlateImage(), first));
    setEra (*plate, 1);
    renderComponent (*plate);
    EXPECT_TRUE (samePixelData (plate->getPlateImage(), first));

    // Another pixel scale renders at that size; back at scale 1 the same picture is rendered again.
    renderComponent (*plate, 2.0f);
    EXPECT_EQ (plate->getPlateImage().getBounds(), juce::Rectangle<int> (1800, 586));
    EXPECT_EQ (plate->getChannelsImage().getBounds(), juce::Rectangle<int> (648, 412));
    renderComponent (*plate);
    EXPECT_FALSE (samePixelData (plate->getPlateImage(), first)) << "the scale-2 images replaced the scale-1 ones";
    EXPECT_TRUE (sameImage (plate->getPlateImage(), first)) << "the artwork is the same every time";
    const auto current = plate->getPlateImage();

    // Another panel of the same serial shares the layers; a new serial has its own.
    auto twin = make (1, 1);
    renderComponent (*twin);
    EXPECT_TRUE (samePixelData (twin->getPlateImage(), current));
    twin->setUnit (733);
    EXPECT_EQ (twin->getCachedEra(), -1);
    renderComponent (*twin);
    EXPECT_EQ (twin->layerName(), "plate/733");
    EXPECT_FALSE (samePixelData (twin->getPlateImage(), current));
    EXPECT_FALSE (sameImage (twin->getPlateImage(), current));
}

TEST_F (FaceplateArtworkTest, UnitTwoLooksItsLayersUpByDualUnitMode)
{
    auto unit1 = make (1, 2);
    renderComponent (*unit1);
    auto unit2 = make (2, 2);
    unit2->setDualUnitMode (1);
    renderComponent (*unit2);
    const auto serial = unit2->getPlateImage();
    EXPECT_EQ (unit2->layerName(), "plate/unit2/1");
    EXPECT_FALSE (sameImage (serial, unit1->getPlateImage()));

    unit2->setDualUnitMode (1); // the same mode changes nothing
    EXPECT_EQ (unit2->getCachedEra(), 2);
    unit2->setDualUnitMode (2);
    EXPECT_EQ (unit2->getCachedEra(), -1);
    renderComponent (*unit2);
    EXPECT_EQ (unit2->layerName(), "plate/unit2/2");
    EXPECT_FALSE (sameImage (unit2->getPlateImage(), serial)) << "the title ends in PARALLEL";

    unit2->setDualUnitMode (1);
    renderComponent (*unit2);
    EXPECT_TRUE (samePixelData (unit2->getPlateImage(), serial)) << "found in the cache";
}
