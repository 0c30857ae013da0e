#pragma once

#include <JuceHeader.h>

#include <functional>

// A rendered or cached image can be without pixels: a size of zero, an allocation that failed (a
// huge scale, a display that went away under the host), a snapshot of nothing. Reading such an
// image through Image::BitmapData or painting into it dereferences nothing; these checks let
// every painter draw nothing instead. Any thread.
namespace tarvo::ui
{
// True when image can be read, drawn and painted into: valid, with pixel memory behind it.
bool hasPixels (const juce::Image& image);

// A new image of the given size and type, or a null image when the size is not positive or its
// pixels could not be allocated.
juce::Image newImage (juce::Image::PixelFormat format, int width, int height, bool clearImage,
                      const juce::ImageType& type = juce::NativeImageType());

// A cleared ARGB image of at least 1 x 1 pixels with what paint draws on it, or a null image
// (paint not called) when its pixels cannot be allocated.
juce::Image paintedImage (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                          const juce::ImageType& type = juce::NativeImageType());

// The pixels of source in a native image (drawn by the platform's renderer without a
// conversion); a null image when source has none or the copy cannot be allocated.
juce::Image nativeCopyOf (const juce::Image& source);
} // namespace tarvo::ui
