/*
 * Measures, pixel by pixel, how far a written gallery picture is from its reference.
 */
#include "tools/gallery/PictureCompare.h"

#include <cstdlib>

namespace tarvo::gallery
{
PictureDifference comparePictures (const juce::File& written, const juce::File& reference, int tolerance)
{
    PictureDifference result;
    const auto mine = juce::ImageFileFormat::loadFrom (written).convertedToFormat (juce::Image::ARGB);
    const auto stored = juce::ImageFileFormat::loadFrom (reference).convertedToFormat (juce::Image::ARGB);
    // A missing, undecodable or differently sized picture leaves comparable false and both counts
    // at 0.
    if (! mine.isValid() || ! stored.isValid() || stored.getBounds() != mine.getBounds())
        return result;

    result.comparable = true;
    const juce::Image::BitmapData a (mine, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (stored, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
        {
            const auto p = a.getPixelColour (x, y).getARGB();
            const auto q = b.getPixelColour (x, y).getARGB();
            int worst = 0;
            // The four bytes of the ARGB value are alpha, red, green and blue, and worst is the
            // largest of their differences; e.g. 0xff102030 against 0xff10202c gives 4, which is
            // counted when tolerance is 1.
            for (int shift = 0; shift < 32; shift += 8)
                worst = juce::jmax (worst, std::abs ((int) ((p >> shift) & 0xff) - (int) ((q >> shift) & 0xff)));
            result.largest = juce::jmax (result.largest, worst);
            if (worst > tolerance)
                ++result.pixelsOver;
        }
    return result;
}
} // namespace tarvo::gallery
