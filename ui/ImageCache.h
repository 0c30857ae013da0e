#pragma once

#include <JuceHeader.h>

#include <map>
#include <vector>

// The process-wide cache of rendered textures (knob bodies, the toggle, the grain, the editor's
// backgrounds), shared by every plug-in instance and every editor window. Message thread only: the
// map has no lock.
//
// Keys: "e" + era + "|s" + scale + "|" + name for era-keyed entries (see cacheKey); every key that
// does not begin with "e" ("grain", "toggle/up@2", ...) is era-independent.
namespace tarvo::ui
{
using ImageMap = std::map<juce::String, juce::Image>;

// The map, created empty on first use and kept until process exit.
ImageMap& imageCache();

// "e" + era + "|s" + scale + "|" + name; the scale is written as juce::String writes a float
// (2 gives "2", 1.5 gives "1.5").
juce::String cacheKey (int era, float scale, const juce::String& name);

// Stores the image under the key, after dropping the entries of the same era and name at other
// pixel scales, so a window that changes its scale leaves one copy per era and name.
void storeImage (const juce::String& key, const juce::Image& image);

// Empties the cache; images still held by widgets stay valid there.
void clearImageCache();

// Drops every era-keyed entry whose era is not in the list; era-independent entries stay.
void keepCachedEras (const std::vector<int>& eras);

// A native ARGB image of at least 1 x 1 pixels, every pixel transparent black; a null image when
// its pixels cannot be allocated.
juce::Image blankImage (int width, int height);
} // namespace tarvo::ui
