// Pages of the bat-handle toggle: the rendered images of both states at the page's pixel scale,
// enlarged four times beside their natural size.
#include "tools/gallery/GalleryPage.h"

#include "ui/ImageScale.h"
#include "ui/ToggleImage.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;

TARVO_GALLERY_PAGE (toggle_image, "toggle-image", 440, 300)
{
    paintBackground (g, 440, 300);
    const auto scale = ui::cachedImageScale (g.getInternalContext().getPhysicalPixelScaleFactor());
    float x = 10.0f;
    for (const bool on : { true, false })
    {
        const auto image = ui::renderToggleImage (on, scale);
        juce::Graphics::ScopedSaveState saved (g);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        g.drawImage (image, { x, 10.0f, 34.0f, 66.0f });
        g.drawImage (image, { x + 44.0f, 10.0f, 136.0f, 264.0f });
        caption (g, on ? "on (up)" : "off (down)", x, 280.0f);
        x += 215.0f;
    }
}
