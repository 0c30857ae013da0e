#include "ui/PixelAlignedImage.h"

#include "ui/ImagePixels.h"

namespace tarvo::ui
{
void drawPixelAligned (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> logicalArea)
{
    if (! hasPixels (image))
        return; // a failed or lost image draws nothing
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (scale < 1.0f)
    {
        // Reduced renders (the blurred backdrop of the overlays, drawn once) keep the resampled
        // placement they were designed with.
        g.drawImage (image, logicalArea);
        return;
    }
    const juce::Graphics::ScopedSaveState saved (g);
    // Undoing the context's scale leaves a pure translation; at low quality the renderer rounds it
    // to whole pixels instead of falling back to a resampling fill for a fraction of a pixel.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / scale).translated (logicalArea.getPosition()));
}
} // namespace tarvo::ui
