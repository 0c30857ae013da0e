/*
 * Wraps image creation, painting and copying with a check that each image really has pixel memory,
 * and returns a null juce::Image whenever it does not. newImage and paintedImage build on
 * hasPixels. nativeCopyOf checks both the source and a freshly allocated native image before
 * copying pixels line by line.
 */
#include "ui/ImagePixels.h"

#include <algorithm>
#include <cstring>

namespace tarvo::ui
{
bool hasPixels (const juce::Image& image)
{
    if (! image.isValid() || image.getWidth() <= 0 || image.getHeight() <= 0)
        return false;
    // Read-only access to one pixel: no change message, no copy.
    const juce::Image::BitmapData first (image, 0, 0, 1, 1);
    // A null pointer for the first pixel means no pixel memory stands behind the image.
    return first.data != nullptr;
}

juce::Image newImage (juce::Image::PixelFormat format, int width, int height, bool clearImage,
                      const juce::ImageType& type)
{
    if (width <= 0 || height <= 0)
        return {};
    juce::Image image (format, width, height, clearImage, type);
    // A constructed image that still has no pixel memory is turned into a null image here, so
    // callers test only isValid.
    return hasPixels (image) ? image : juce::Image();
}

juce::Image paintedImage (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                          const juce::ImageType& type)
{
    // Sizes below 1 are raised to 1, so a request of 0 x 20 still gets a 1 x 20 image to paint on.
    auto image = newImage (juce::Image::ARGB, std::max (1, width), std::max (1, height), true, type);
    if (image.isValid())
    {
        juce::Graphics g (image);
        paint (g);
    }
    return image;
}

juce::Image nativeCopyOf (const juce::Image& source)
{
    if (! hasPixels (source))
        return {};
    auto copy = newImage (source.getFormat(), source.getWidth(), source.getHeight(), false, juce::NativeImageType());
    if (! hasPixels (copy))
        return {};

    const juce::Image::BitmapData from (source, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData to (copy, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < to.height; ++y)
    {
        // With matching pixel strides, a whole line (width x stride bytes) is copied at once.
        // Otherwise each pixel is read and written as a colour.
        if (from.pixelStride == to.pixelStride)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (to.width * to.pixelStride));
        else
            for (int x = 0; x < to.width; ++x)
                to.setPixelColour (x, y, from.getPixelColour (x, y));
    }
    return copy;
}
} // namespace tarvo::ui
