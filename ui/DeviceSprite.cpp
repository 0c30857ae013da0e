#include "ui/DeviceSprite.h"

#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
// The renderer keeps its transform and resampling quality in its protected state stack; a member
// pointer formed through a derived class reads them without copying or changing anything.
struct RendererState final : juce::LowLevelGraphicsSoftwareRenderer
{
    static const juce::RenderingHelpers::SoftwareRendererSavedState& of (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        constexpr auto stateStack = &RendererState::stack;
        return *(renderer.*stateStack);
    }
};

juce::LowLevelGraphicsSoftwareRenderer* softwareRenderer (juce::Graphics& g)
{
    return dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext());
}

// A scale followed by its reciprocal is one float step off 1 at most scales (128 %, a size dragged
// by hand). The renderer blits such a transform as a translation rounded to whole pixels, as it
// does any within 0.002 of one; a sprite's box is whole pixels, so that error never moves it.
bool isTranslationToRounding (const juce::AffineTransform& t)
{
    constexpr float floatSteps = 1.0e-5f;
    return std::abs (t.mat01) < floatSteps && std::abs (t.mat10) < floatSteps && std::abs (t.mat00 - 1.0f) < floatSteps
        && std::abs (t.mat11 - 1.0f) < floatSteps;
}

constexpr auto spritePrefix = "sprite:";
// Sprites of shapes that moved, or of a window resized at 150 % (new phases), are not looked up
// again: past this many bytes stored, every sprite goes and the ones in use are rendered anew.
constexpr size_t spriteBudgetBytes = 64u << 20;

struct Placement
{
    juce::Rectangle<int> box;        // device pixels the sprite covers
    juce::AffineTransform toSprite;  // g's coordinates to the sprite's pixels
    juce::AffineTransform unscale;   // undoes g's scale, leaving a whole-pixel-exact translation
    juce::Point<float> blitPosition; // the sprite's top-left in g's coordinates after unscale
    juce::Graphics::ResamplingQuality quality; // images drawn inside the drawing resample as in g
    juce::String key;
};

std::optional<Placement> place (juce::Graphics& g, const juce::String& name, juce::Rectangle<float> area)
{
    auto* renderer = softwareRenderer (g);
    if (renderer == nullptr)
        return std::nullopt;
    const auto device = RendererState::of (*renderer).transform.getTransform();
    if (device.mat01 != 0.0f || device.mat10 != 0.0f || device.mat00 < 1.0f || device.mat11 < 1.0f)
        return std::nullopt;

    Placement p;
    p.quality = RendererState::of (*renderer).interpolationQuality;
    p.box = area.transformedBy (device).getSmallestIntegerContainer();
    if (p.box.isEmpty())
        return std::nullopt;
    p.unscale = juce::AffineTransform::scale (1.0f / device.mat00, 1.0f / device.mat11);
    const auto unscaled = p.unscale.followedBy (device);
    if (! isTranslationToRounding (unscaled))
        return std::nullopt;
    p.blitPosition = { (float) p.box.getX() - unscaled.getTranslationX(), (float) p.box.getY() - unscaled.getTranslationY() };
    p.toSprite = device.translated ((float) -p.box.getX(), (float) -p.box.getY());

    // The pixels depend on the scale and on where the area falls within whole device pixels, to
    // the renderer's 1/256 pixel.
    p.key << spritePrefix << name << '@' << area.getX() << ',' << area.getY() << ',' << area.getWidth() << ','
          << area.getHeight() << '*' << device.mat00 << ',' << device.mat11 << '+'
          << juce::roundToInt (p.toSprite.getTranslationX() * 256.0f) << ','
          << juce::roundToInt (p.toSprite.getTranslationY() * 256.0f) << 'q' << (int) p.quality;
    return p;
}

void trimSprites (size_t newBytes)
{
    static size_t stored = 0;
    stored += newBytes;
    if (stored < spriteBudgetBytes)
        return;
    stored = newBytes;
    auto& cache = imageCache();
    for (auto it = cache.begin(); it != cache.end();)
        it = it->first.startsWith (spritePrefix) ? cache.erase (it) : std::next (it);
}

juce::Image spriteFor (const Placement& p, juce::Image::PixelFormat format, const std::function<void (juce::Graphics&)>& paint)
{
    auto& cache = imageCache();
    if (const auto found = cache.find (p.key); found != cache.end())
        return found->second;

    auto sprite = newImage (format, p.box.getWidth(), p.box.getHeight(), true);
    if (! sprite.isValid())
        return sprite; // no pixels: nothing drawn, nothing kept
    {
        juce::Graphics s (sprite);
        s.addTransform (p.toSprite);
        s.setImageResamplingQuality (p.quality);
        paint (s);
    }
    trimSprites ((size_t) sprite.getWidth() * (size_t) sprite.getHeight() * (format == juce::Image::ARGB ? 4u : 1u));
    cache[p.key] = sprite;
    return sprite;
}

void blit (juce::Graphics& g, const Placement& p, const juce::Image& sprite, juce::Colour fill, bool asMask)
{
    if (! hasPixels (sprite))
        return;
    const juce::Graphics::ScopedSaveState saved (g);
    g.setColour (fill); // a colour image is drawn at the alpha of the colour
    g.addTransform (p.unscale);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.drawImageTransformed (sprite, juce::AffineTransform::translation (p.blitPosition), asMask);
}
} // namespace

std::optional<juce::AffineTransform> deviceTransform (juce::Graphics& g)
{
    if (auto* renderer = softwareRenderer (g))
        return RendererState::of (*renderer).transform.getTransform();
    return std::nullopt;
}

void drawSprite (juce::Graphics& g, const juce::String& key, juce::Rectangle<float> area,
                 const std::function<void (juce::Graphics&)>& paint)
{
    const auto placement = place (g, key, area);
    if (! placement)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        paint (g);
        return;
    }
    const auto sprite = spriteFor (*placement, juce::Image::ARGB, paint);
    blit (g, *placement, sprite, juce::Colours::black, false);
}

void drawMaskSprite (juce::Graphics& g, const juce::String& key, juce::Rectangle<float> area, juce::Colour colour,
                     const std::function<void (juce::Graphics&, juce::Colour)>& paint)
{
    const auto placement = place (g, key, area);
    if (! placement)
    {
        const juce::Graphics::ScopedSaveState saved (g);
        paint (g, colour);
        return;
    }
    const auto mask = spriteFor (*placement, juce::Image::SingleChannel,
                                 [&paint] (juce::Graphics& s) { paint (s, juce::Colours::white); });
    blit (g, *placement, mask, colour, true);
}
} // namespace tarvo::ui
