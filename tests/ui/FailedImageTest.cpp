// Images without pixels (an allocation that failed, a display that went away under the host): the
// checks and allocations of ui/ImagePixels, the painters handed such an image, and a whole editor
// painted while every image in the texture cache has lost its pixels. Each draws nothing.
#include "editor/EditorContent.h"
#include "editor/PanelPainting.h"
#include "base/SettingsStore.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/DeviceSprite.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/OverlayFrame.h"
#include "ui/PixelAlignedImage.h"

#include <gtest/gtest.h>

namespace
{
using namespace tarvo::ui;
using tarvo::test::ui::renderComponent;
using tarvo::test::ui::renderPainter;
using tarvo::test::ui::sameImage;

// A software image whose pixel memory could not be had: valid and sized, as JUCE leaves one whose
// allocation failed, with no pixels behind it. Reading or painting it dereferences a null pointer.
class PixelsLost final : public juce::ImagePixelData
{
public:
    PixelsLost (juce::Image::PixelFormat format, int w, int h) : juce::ImagePixelData (format, w, h) {}

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override { return {}; }
    juce::ImagePixelData::Ptr clone() override { return new PixelsLost (pixelFormat, width, height); }
    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }
    void initialiseBitmapData (juce::Image::BitmapData& bitmap, int, int, juce::Image::BitmapData::ReadWriteMode) override
    {
        bitmap.data = nullptr;
        bitmap.size = 0;
        bitmap.pixelFormat = pixelFormat;
        bitmap.pixelStride = pixelFormat == juce::Image::SingleChannel ? 1 : 4;
        bitmap.lineStride = bitmap.pixelStride * width;
    }
};

juce::Image lostImage (int w, int h, juce::Image::PixelFormat format = juce::Image::ARGB)
{
    return juce::Image (new PixelsLost (format, w, h));
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVO_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVO_SANITIZED_ALLOCATOR 1
#endif
#endif
#ifdef TARVO_SANITIZED_ALLOCATOR
constexpr bool sanitizedAllocator = true; // refuses a huge request by stopping the process
#else
constexpr bool sanitizedAllocator = false;
#endif
} // namespace

TEST (ImagePixelsTest, AnImageWithoutPixelsIsRefusedAndNeverCopied)
{
    EXPECT_FALSE (hasPixels (juce::Image()));
    EXPECT_FALSE (hasPixels (lostImage (8, 8)));
    EXPECT_TRUE (hasPixels (juce::Image (juce::Image::ARGB, 8, 8, true)));

    for (const auto& [w, h] : { std::pair { 0, 5 }, { 5, 0 }, { -3, 4 } })
        EXPECT_FALSE (newImage (juce::Image::ARGB, w, h, true).isValid()) << w << " x " << h;
    const auto made = newImage (juce::Image::SingleChannel, 3, 2, true);
    EXPECT_TRUE (hasPixels (made));
    EXPECT_EQ (made.getFormat(), juce::Image::SingleChannel);

    EXPECT_FALSE (nativeCopyOf (lostImage (4, 4)).isValid());
    auto source = juce::Image (juce::Image::ARGB, 3, 3, true, juce::SoftwareImageType());
    source.setPixelAt (1, 2, juce::Colour (0x80402010));
    const auto copy = nativeCopyOf (source);
    EXPECT_TRUE (sameImage (copy, source));
    EXPECT_NE (copy.getPixelData(), source.getPixelData()) << "pixels of its own";

    if (sanitizedAllocator)
        GTEST_SKIP() << "a petabyte request stops a sanitized process";
    // 2^28 x 2^20 ARGB pixels (4 PiB) exceed any address space: the allocation really fails.
    bool painted = false;
    EXPECT_FALSE (newImage (juce::Image::ARGB, 1 << 28, 1 << 20, false).isValid());
    EXPECT_FALSE (paintedImage (1 << 28, 1 << 20, [&painted] (juce::Graphics&) { painted = true; }).isValid());
    EXPECT_FALSE (painted) << "nothing paints into an image without pixels";
}

TEST (ImagePixelsTest, PaintersHandedAnImageWithoutPixelsDrawNothing)
{
    for (const float scale : { 1.0f, 1.5f, 2.0f })
    {
        const auto drawn = renderPainter (40, 30, [] (juce::Graphics& g)
        {
            drawPixelAligned (g, lostImage (80, 60), { 0.0f, 0.0f, 40.0f, 30.0f });
            paintSnapshot (g, lostImage (20, 15), { 0.0f, 0.0f, 40.0f, 30.0f });
        }, scale);
        EXPECT_TRUE (sameImage (drawn, renderPainter (40, 30, [] (juce::Graphics&) {}, scale))) << scale;
    }

    auto lost = lostImage (16, 16);
    tarvo::editor::shadePanelImage (lost, -1); // reads and writes no pixel
    EXPECT_FALSE (hasPixels (lost));
}

TEST (ImagePixelsTest, AnEditorWhoseCachedImagesLostTheirPixelsPaintsWithoutThem)
{
    tarvo::settings::setValue ("checkForUpdates", false);
    tarvo::settings::setValue ("quickStartSeen", true);
    TarvoProcessor processor;
    clearImageCache();

    for (const float scale : { 1.0f, 2.0f })
    {
        juce::Image normal;
        {
            TarvoEditor first (processor);
            normal = renderComponent (first, scale); // fills the texture cache
        }
        ASSERT_FALSE (imageCache().empty());
        // Every texture, layer, sprite and shadow mask keeps its size and format, not its pixels.
        for (auto& [key, image] : imageCache())
            image = lostImage (image.getWidth(), image.getHeight(), image.getFormat());

        TarvoEditor second (processor);
        const auto failed = renderComponent (second, scale);
        ASSERT_EQ (failed.getWidth(), normal.getWidth());
        // The toolbar's shaded background is one of them: its place shows what lies under it.
        const auto inToolbar = juce::Point<int> (juce::roundToInt (300.0f * scale), juce::roundToInt (3.0f * scale));
        EXPECT_NE (failed.getPixelAt (inToolbar.x, inToolbar.y), normal.getPixelAt (inToolbar.x, inToolbar.y)) << scale;
        clearImageCache();
    }
}
