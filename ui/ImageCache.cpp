#include "ui/ImageCache.h"

#include "ui/ImagePixels.h"

#include <algorithm>

namespace tarvo::ui
{
namespace
{
// The key up to and including its first "|" (the era part "e1|"), or the whole key without one.
juce::String eraPrefixOf (const juce::String& key)
{
    const auto bar = key.indexOfChar ('|');
    return bar < 0 ? key : key.substring (0, bar + 1);
}

// The text after the key's second "|", empty when there is none.
juce::String nameOf (const juce::String& key)
{
    const auto first = key.indexOfChar ('|');
    if (first < 0)
        return {};
    const auto second = key.indexOfChar (first + 1, '|');
    return second < 0 ? juce::String() : key.substring (second + 1);
}

bool belongsToOneOf (const juce::String& key, const std::vector<int>& eras)
{
    return std::any_of (eras.begin(), eras.end(), [&key] (int era)
                        { return key.startsWith ("e" + juce::String (era) + "|"); });
}
} // namespace

ImageMap& imageCache()
{
    static ImageMap cache;
    return cache;
}

juce::String cacheKey (int era, float scale, const juce::String& name)
{
    return "e" + juce::String (era) + "|s" + juce::String (scale) + "|" + name;
}

void storeImage (const juce::String& key, const juce::Image& image)
{
    auto& cache = imageCache();
    const auto prefix = eraPrefixOf (key);
    const auto name = nameOf (key);

    for (auto it = cache.begin(); it != cache.end();)
    {
        const auto& other = it->first;
        if (other != key && other.startsWith (prefix) && nameOf (other) == name)
            it = cache.erase (it);
        else
            ++it;
    }
    cache[key] = image;
}

void clearImageCache()
{
    imageCache().clear();
}

void keepCachedEras (const std::vector<int>& eras)
{
    auto& cache = imageCache();
    for (auto it = cache.begin(); it != cache.end();)
    {
        const auto& key = it->first;
        if (! key.startsWith ("e") || belongsToOneOf (key, eras))
            ++it;
        else
            it = cache.erase (it);
    }
}

juce::Image blankImage (int width, int height)
{
    // Constructing with clearing on replaces every pixel with transparent black (no blending).
    return newImage (juce::Image::ARGB, std::max (1, width), std::max (1, height), true);
}
} // namespace tarvo::ui
