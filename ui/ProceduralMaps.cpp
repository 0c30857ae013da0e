/*
 * Builds the fixed procedural textures that paint the hardware look: a salt-and-pepper grain
 * image, a tileable map of dimples and four oval smudge maps with a pool of speck records. Each
 * builder starts its own generator state from a constant seed and threads it through every draw,
 * so the order of draws is part of the output. The grain image is kept in the shared image cache,
 * while the float maps are built once into function statics and returned by reference. sampleMap
 * reads any of the float maps bilinearly.
 */
#include "ui/ProceduralMaps.h"

#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/MinimalStandardRandom.h"

#include <algorithm>
#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr int grainSize = 128;
constexpr std::int64_t grainSeed = 777;

constexpr int dimpleSize = 96;
constexpr int dimpleCount = 26;
constexpr std::int64_t dimplePlacementSeed = 91;
constexpr std::int64_t dimpleDarkeningSeed = 9191;

constexpr std::int64_t noiseMapsSeed = 4242;
constexpr int speckCount = 900;

struct Dimple
{
    double cx, cy, radius; // cells
};

// Every dimple takes three draws from one state (x, y, radius), so changing the count or the order
// of draws moves every later dimple. With draws in 0..1 the radius lies in 0.35..1.15 cells.
std::vector<Dimple> placeDimples()
{
    std::int64_t state = dimplePlacementSeed;
    std::vector<Dimple> dimples;
    dimples.reserve (dimpleCount);
    for (int i = 0; i < dimpleCount; ++i)
    {
        const double cx = dimpleSize * nextUniform (state);
        const double cy = dimpleSize * nextUniform (state);
        const double radius = 0.8 * nextUniform (state) + 0.35;
        dimples.push_back ({ cx, cy, radius });
    }
    return dimples;
}

// Depth factor of the deepest dimple over cell (x, y): 0.5 inside 0.4 radii, rising linearly to 1
// at 1.4 radii. The copies one map width away in each direction make the map tile seamlessly.
double dimpleDepth (const std::vector<Dimple>& dimples, int x, int y)
{
    double depth = 1.0;
    for (const auto& d : dimples)
        for (int oy = -dimpleSize; oy <= dimpleSize; oy += dimpleSize)
            for (int ox = -dimpleSize; ox <= dimpleSize; ox += dimpleSize)
            {
                // q is the distance in radii. For example q = 0.4 gives 0.5, q = 1.0 gives 0.8,
                // and q = 1.4 gives 1.0, so the depth has no step at the rim.
                const double q = std::hypot (x - d.cx - ox, y - d.cy - oy) / d.radius;
                if (q < 1.4)
                    depth = std::min (depth, std::max (q - 0.4, 0.0) * 0.5 + 0.5);
            }
    return depth;
}

FloatMap buildDimpleMap()
{
    const auto dimples = placeDimples();
    // The vector's size matches width times height before any index is written.
    FloatMap map { dimpleSize, dimpleSize, std::vector<float> (dimpleSize * dimpleSize, 1.0f) };

    std::int64_t state = dimpleDarkeningSeed;
    for (int y = 0; y < dimpleSize; ++y)
        for (int x = 0; x < dimpleSize; ++x)
        {
            const double depth = dimpleDepth (dimples, x, y);
            const double u = nextUniform (state);
            // The darkening draw scales the depth by 0.9..1, so the centre of a dimple (depth 0.5)
            // lands in 0.45..0.5.
            map.values[(size_t) (y * dimpleSize + x)] = static_cast<float> ((0.1 * u + 0.9) * depth);
        }
    return map;
}

NoiseMaps buildNoiseMaps()
{
    // The four maps and then the specks all draw from this one state in turn, so resizing or
    // reordering any map changes every map and speck that follows it.
    std::int64_t state = noiseMapsSeed;
    NoiseMaps result;
    result.maps[0] = makeNoiseMap (state, 80, 96, 0.28f);
    result.maps[1] = makeNoiseMap (state, 60, 72, 0.2f);
    result.maps[2] = makeNoiseMap (state, 90, 110, 0.16f);
    result.maps[3] = makeNoiseMap (state, 90, 110, 0.16f);

    result.specks.reserve (speckCount);
    for (int i = 0; i < speckCount; ++i)
    {
        const double a = nextUniform (state);
        const double b = nextUniform (state);
        const double c = nextUniform (state);
        const double d = nextUniform (state);
        result.specks.push_back ({ a, b, c, d });
    }
    return result;
}
} // namespace

juce::Image makeGrainImage()
{
    auto image = newImage (juce::Image::ARGB, grainSize, grainSize, false);
    if (! image.isValid())
        return image;
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

    std::int64_t state = grainSeed;
    for (int y = 0; y < grainSize; ++y)
        for (int x = 0; x < grainSize; ++x)
        {
            // One draw per pixel, row by row. The draw picks both the colour (white above 0.5) and
            // the strength, which is larger the farther the draw is from 0.5.
            const auto u = static_cast<float> (nextUniform (state));
            const auto base = u > 0.5f ? juce::Colours::white : juce::Colours::black;
            // withAlpha turns the float into a byte, rounded to the nearest 255th; at most 18.
            pixels.setPixelColour (x, y, base.withAlpha (std::abs (u - 0.5f) * 2.0f * 0.07f));
        }
    return image;
}

juce::Image grainImage()
{
    auto& cache = imageCache();
    const juce::String key ("grain");
    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    auto image = makeGrainImage();
    if (image.isValid()) // a failed render is tried again on the next paint
        cache[key] = image;
    return image;
}

const FloatMap& dimpleMap()
{
    // A function-local static is initialised once, on first use, and the language makes that first
    // call safe across threads. Later calls return the same map.
    static const FloatMap map = buildDimpleMap();
    return map;
}

const NoiseMaps& noiseMaps()
{
    static const NoiseMaps maps = buildNoiseMaps();
    return maps;
}

FloatMap makeNoiseMap (std::int64_t& seed, int width, int height, float amount)
{
    // std::max keeps a negative width times height from becoming a huge size_t. The cells outside
    // the oval keep this 0.
    FloatMap map { width, height, std::vector<float> ((size_t) std::max (0, width * height), 0.0f) };
    const double phase = 6.0 * nextUniform (seed);
    const double wobble = 0.8 * nextUniform (seed) + 0.6;

    const double halfW = width / 2.0;
    const double halfH = height / 2.0;
    for (int i = 0; i < height; ++i)
        for (int j = 0; j < width; ++j)
        {
            const double gx = (j - halfW) / halfW;
            const double gy = 1.25 * (i - halfH) / halfH; // the oval spans 80 % of the height
            const double m = std::hypot (gx, gy);
            if (m > 1.0)
                continue; // outside the oval: stays 0 and takes no draw

            const double a = std::atan2 (gy, gx);
            const double u = nextUniform (seed);
            // The 22 * m term gives about 11 ridge cycles from the centre to the rim. The wobble
            // term bends each ring by angle, with a phase set from the seed.
            const double ridge = std::sin (juce::MathConstants<double>::pi * (wobble * std::sin (2.0 * a + phase) + 22.0 * m));
            // A ridge cell is lit only where the sine is above 0.35 and the draw is above 0.25,
            // which leaves random gaps along each ridge.
            const double on = (ridge > 0.35 && u > 0.25) ? 1.0 : 0.0;
            // The fade falls to 0 at the rim, and the angular term gives 0.6..1. For example, at m
            // = 0.5 the power term is about 0.62, so a lit cell there gets 0.37..0.62 of amount.
            const double fade = std::max (0.0, std::pow (1.0 - m, 0.7) * (0.2 * std::sin (3.0 * a + phase) + 0.8));
            map.values[(size_t) (i * width + j)] = static_cast<float> (amount * on * fade);
        }
    return map;
}

float sampleMap (const FloatMap& map, float u, float v)
{
    if (map.width <= 0 || map.height <= 0 || u < 0.0f || v < 0.0f || u >= 1.0f || v >= 1.0f)
        return 0.0f;

    // The -0.5 places each cell's value at its centre. For example, on a width of 4 with u = 0.5,
    // fx = 1.5, which gives x0 = 1, x1 = 2 and tx = 0.5.
    const float fx = (float) map.width * u - 0.5f;
    const float fy = (float) map.height * v - 0.5f;
    // Near the edges the clamps repeat the edge cell. For example, u = 0.05 on a width of 4 gives
    // fx = -0.3, x0 = 0 and tx clamped to 0.
    const int x0 = std::clamp ((int) std::floor (fx), 0, map.width - 1);
    const int y0 = std::clamp ((int) std::floor (fy), 0, map.height - 1);
    const int x1 = std::min (x0 + 1, map.width - 1);
    const int y1 = std::min (y0 + 1, map.height - 1);
    const float tx = std::clamp (fx - (float) x0, 0.0f, 1.0f);
    const float ty = std::clamp (fy - (float) y0, 0.0f, 1.0f);

    const auto at = [&map] (int row, int column) { return map.values[(size_t) (row * map.width + column)]; };
    return ((1.0f - tx) * at (y0, x0) + tx * at (y0, x1)) * (1.0f - ty)
         + ((1.0f - tx) * at (y1, x0) + tx * at (y1, x1)) * ty;
}
} // namespace tarvo::ui
