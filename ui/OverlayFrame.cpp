/*
 * Helpers for overlays laid over an editor's panel. makeBlurredSnapshot takes a half-scale,
 * blurred and optionally more saturated picture of a component. paintSnapshot, paintVeiledSnapshot
 * and paintCardFrame paint that picture back, either behind a veil or inside a rounded card's clip
 * under the card's gradients and rims. openOverlay marks a child with a property, sizes it to its
 * parent and gives it keyboard focus; hasOpenOverlay and deleteOpenOverlays find children by that
 * mark. paintPlateKey draws a small rounded key with a centred legend, and isPlainEscape
 * recognises Escape pressed with none of Shift, Ctrl or Alt.
 */
#include "ui/OverlayFrame.h"

#include "ui/Fonts.h"
#include "ui/ImagePixels.h"
#include "ui/Juce8Compat.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"

#include <algorithm>
#include <vector>

namespace tarvo::ui
{
namespace
{
// The small plate key.
const juce::Colour keyTopEdge { 0x40ffffff }; // the light caught along its top
const juce::Colour keyOutline { 0x2effffff }; // the outline of a key that is not the primary one
const juce::Colour keyLegend { 0xffeee8d6 };  // the legend of a key that is not the primary one

// Component property that marks a child as an overlay opened by openOverlay.
const juce::Identifier overlayMark { "tarvoOverlay" };

// Rebuilds the colour from its hue, with saturation multiplied by gain and clamped to 1, while
// brightness (the largest channel) and alpha stay as they were. For (200, 100, 100), saturation is
// 100 / 200 = 0.5, and a gain of 1.4 makes it 0.7. Black takes saturation 0, which avoids dividing
// by zero.
juce::Colour saturated (juce::Colour c, float gain)
{
    const auto r = c.getRed(), gr = c.getGreen(), b = c.getBlue();
    const auto largest = std::max ({ r, gr, b });
    const auto smallest = std::min ({ r, gr, b });
    const float brightness = (float) largest / 255.0f;
    const float saturation = largest == 0 ? 0.0f : (float) (largest - smallest) / (float) largest;
    return juce::Colour (c.getHue(), std::min (saturation * gain, 1.0f), brightness, c.getFloatAlpha());
}

void raiseSaturation (juce::Image& image, float gain)
{
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.setPixelColour (x, y, saturated (pixels.getPixelColour (x, y), gain));
}
} // namespace

juce::Image makeBlurredSnapshot (const juce::Component& source, int kernelSize, float radius, float saturationGain)
{
    auto& component = const_cast<juce::Component&> (source); // createComponentSnapshot is not const
    // Snapshots the whole component, children included, at half scale: a 400 x 300 component gives
    // a 200 x 150 image, which paintSnapshot stretches back to size. Converting to ARGB gives the
    // blur and the pixel pass a known format.
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 0.5f)
                     .convertedToFormat (juce::Image::ARGB);
    // With no pixels there is nothing to blur; the caller gets a null image, which paintSnapshot
    // skips.
    if (! hasPixels (image))
        return {};

    juce::ImageConvolutionKernel kernel (kernelSize);
    kernel.createGaussianBlur (radius);
    // From a copy: convolved onto its own unshared pixels, the kernel would read rows it has
    // already blurred and smear the picture down and to the right.
    const auto unblurred = nativeCopyOf (image);
    if (! unblurred.isValid())
        return {}; // no pixels for the copy: no backdrop
    // The blurred result is written into image, reading only from the unblurred copy, across the
    // whole image.
    kernel.applyToImage (image, unblurred, image.getBounds());

    // A gain of 1 would change nothing, so the per-pixel pass is skipped.
    if (! juce::approximatelyEqual (saturationGain, 1.0f))
        raiseSaturation (image, saturationGain);
    return image;
}

void paintSnapshot (juce::Graphics& g, const juce::Image& background, juce::Rectangle<float> area)
{
    if (! hasPixels (background))
        return;
    // An image is drawn at the opacity of the current colour, which a shadow or the parent's
    // painting may have left translucent.
    g.setOpacity (1.0f);
    // Stretched to fill area, which undoes the half scale of the snapshot.
    g.drawImage (background, area, juce::RectanglePlacement::stretchToFit);
}

void paintVeiledSnapshot (juce::Graphics& g, const juce::Image& background, juce::Rectangle<float> area,
                          juce::Colour veil)
{
    paintSnapshot (g, background, area);
    // The veil is painted over the snapshot across the same area, so a translucent veil dims it.
    g.setColour (veil);
    g.fillRect (area);
}

void paintCardFrame (juce::Graphics& g, const juce::Image& background, juce::Rectangle<float> overlayArea,
                     juce::Rectangle<float> card, const CardStyle& style)
{
    juce::Path path;
    path.addRoundedRectangle (card, style.corner);
    // The shadow is drawn before the clip is set, so it shows around the card rather than under
    // its body.
    dropShadow (g, path, style.shadowColour, style.shadowDx, style.shadowDy, style.shadowRadius);

    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (path);
        // Inside the card's clip, the snapshot is drawn across the whole overlay area. The part
        // seen through the card therefore lines up with the picture around it, before the body
        // gradient and the sheen tint it.
        paintSnapshot (g, background, overlayArea);
        g.setGradientFill (juce::ColourGradient::vertical (style.bodyTop, card.getY(), style.bodyBottom, card.getBottom()));
        g.fillRect (card);
        g.setGradientFill (juce::ColourGradient (style.sheenStart, card.getTopLeft(), style.sheenStart.withAlpha (0.0f),
                                                 style.sheenEnd, false));
        g.fillRect (card);
        if (style.brushed)
        {
            g.setColour (style.strips);
            // Strips 1 px wide every 3 px. A card at x = 0 that is 9 px wide gets strips at 0, 3
            // and 6.
            for (float x = card.getX(); x < card.getRight(); x += 3.0f)
                g.fillRect (x, card.getY(), 1.0f, card.getHeight());
        }
    }

    // Drawn after the clip is restored, as a highlight offset 1 px down along the card's top edge.
    if (style.brushed)
        innerShadow (g, path, style.innerHighlight, 0.0f, 1.0f, 0.0f);

    const auto [x, y, w, h] = std::tuple { card.getX(), card.getY(), card.getWidth(), card.getHeight() };
    g.setColour (style.innerRim);
    // The inner rim sits 1.5 px in with a corner 1 smaller; the outer rim below sits 0.5 px in
    // with the full corner. The max calls keep a card smaller than 3 px from giving negative
    // sizes.
    g.drawRoundedRectangle (x + 1.5f, y + 1.5f, std::max (w - 3.0f, 0.0f), std::max (h - 3.0f, 0.0f),
                            style.corner - 1.0f, 1.0f);
    g.setColour (style.outerRim);
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f), style.corner,
                            1.0f);
}

void paintPlateKey (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& label, bool hover,
                    bool primary)
{
    constexpr float corner = 5.0f;
    juce::Path path;
    path.addRoundedRectangle (area, corner);
    dropShadow (g, path, colours::shadow::soft, 0.0f, 2.0f, 6.0f);

    // Hovering adds 0.06 to both gradient stops, taking the top from 0.16 to 0.22 and the bottom
    // from 0.04 to 0.10.
    const float k = hover ? 0.06f : 0.0f;
    const auto whiteAt = [] (float alpha) {
        // Clamps alpha to 0..1 before converting to a byte; 0.22 becomes 56.
        return juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
    };
    g.setGradientFill (juce::ColourGradient::vertical (whiteAt (0.16f + k), area.getY(), whiteAt (0.04f + k),
                                                       area.getBottom()));
    g.fillPath (path);
    innerShadow (g, path, keyTopEdge, 0.0f, 1.0f, 0.0f);

    g.setColour (primary ? colours::amber::light.withAlpha ((juce::uint8) 0x73) : keyOutline);
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, std::max (area.getWidth() - 1.0f, 0.0f),
                            std::max (area.getHeight() - 1.0f, 0.0f), corner, 1.0f);

    const auto labelFont = font (Face::barlowCondensedBold, 10.0f, 0.2f);
    const float t = textLineWidth (labelFont, label);
    g.setColour (primary ? colours::amber::ink : keyLegend);
    // The legend is centred by measuring it. A 30 px legend on a key centred at x = 100 gets a box
    // from 85 to 119; the extra 4 px keep the left-justified text from being cut off.
    drawTextInBox (g, labelFont, label, { area.getCentreX() - t / 2.0f, area.getY(), t + 4.0f, area.getHeight() },
                   juce::Justification::centredLeft, false);
}

void openOverlay (juce::Component& parent, juce::Component& overlay)
{
    // The mark is set before the overlay is added, so hasOpenOverlay and deleteOpenOverlays
    // recognise it from the moment it is a child.
    overlay.getProperties().set (overlayMark, true);
    parent.addAndMakeVisible (overlay);
    // The overlay covers the parent's whole local area, then comes to the front and takes keyboard
    // focus, so key presses such as Escape reach it.
    overlay.setBounds (0, 0, parent.getWidth(), parent.getHeight());
    overlay.toFront (true);
    overlay.grabKeyboardFocus();
}

bool hasOpenOverlay (const juce::Component& parent)
{
    // Only marked children that are visible count as open.
    for (auto* child : parent.getChildren())
        if (child->isVisible() && child->getProperties().contains (overlayMark))
            return true;
    return false;
}

void deleteOpenOverlays (juce::Component& parent)
{
    // Collected first, then deleted. Deleting a child takes it out of its parent's child list, so
    // deleting while walking getChildren would walk a list that changes under it. Hidden marked
    // children are deleted too.
    std::vector<juce::Component*> open;
    for (auto* child : parent.getChildren())
        if (child->getProperties().contains (overlayMark))
            open.push_back (child);
    for (auto* overlay : open)
        delete overlay;
}

bool isPlainEscape (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Escape counts only when Shift, Ctrl and Alt are all up.
    return key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown()
           && ! mods.isAltDown();
}
} // namespace tarvo::ui
