#pragma once

#include <JuceHeader.h>

#include <array>
#include <cstdint>
#include <vector>

// The procedural textures behind the hardware look: the grain overlay, the dimple map of the painted
// faceplate, the four oval smudge maps with the editor's speck pool. All come from fixed seeds of
// the minimal standard generator (777, 91 and 9191, 4242), so every window and every process shows
// exactly the same grain, dents and smudges.
namespace tarvo::ui
{
struct FloatMap
{
    int width = 0;
    int height = 0;
    std::vector<float> values; // row-major: index row x width + column
};

struct NoiseMaps
{
    // Smudge maps: 80 x 96 (amount 0.28), 60 x 72 (0.2), 90 x 110 (0.16), 90 x 110 (0.16).
    std::array<FloatMap, 4> maps;
    // 900 records of four uniform values in 0..1; the faceplate painter reads them cyclically.
    std::vector<std::array<double, 4>> specks;
};

// The cached "grain" image; rendered and put into the image cache when it is missing.
juce::Image grainImage();

// Renders the 128 x 128 grain: faint black and white salt-and-pepper noise, alpha at most 18/255.
juce::Image makeGrainImage();

// The shared 96 x 96 tileable dimple map (values 0.45..1), built once per process.
const FloatMap& dimpleMap();

// The shared smudge maps and speck pool, built once per process.
const NoiseMaps& noiseMaps();

// One oval smudge map of wavy concentric ridges with weights in 0..amount; advances seed by one
// draw per cell inside the oval plus two.
FloatMap makeNoiseMap (std::int64_t& seed, int width, int height, float amount);

// Bilinear sample at the normalised position (u, v); 0 outside 0 <= u, v < 1 and for an empty map.
float sampleMap (const FloatMap& map, float u, float v);
} // namespace tarvo::ui
