#pragma once

#include <JuceHeader.h>

// Compares a written page with a reference picture of the same name, channel by channel (both
// decoded from their PNG files alike), so that a painting change can be shown to keep the pictures.
namespace tarvo::gallery
{
struct PictureDifference
{
    bool comparable = false; // the reference exists, decodes and has the same size
    int largest = 0;         // the largest difference of one channel, 0..255
    int pixelsOver = 0;      // pixels with a channel differing by more than the tolerance
};

PictureDifference comparePictures (const juce::File& written, const juce::File& reference, int tolerance);
} // namespace tarvo::gallery
