#pragma once

#include <JuceHeader.h>

#include <cstdint>

// The body of a round metal knob seen from above under the panel light at (330, -70): cast shadow,
// skirt, knurled rim with a seam, bevel and a machined top with turning marks, brushing, smudges,
// scratches and arcs, graded for the era. The pointer is drawn on top by the knob itself.
namespace tarvo::ui
{
struct KnobLook
{
    float radius = 0.0f;       // logical pixels
    float lightAngle = 0.0f;   // radians from the knob towards the light, a multiple of 1/20
    std::int32_t seed = 1;     // of the knob's random marks, 1..2147483000
    float shadowLength = 0.0f; // cast-shadow offset in knob radii, 0.26..0.6 in steps of 1/50
    float brightness = 1.0f;   // level of the top face, 0.96..1.08 in steps of 1/50
    std::int32_t era = 1;      // colour grade, 0..3
    std::int32_t style = -1;   // smudge overlay: -1 none, 0..3 a smudge map of noiseMaps()
};

// The look of a knob centred at (x, y) in panel coordinates: the one place where a knob's seed,
// light angle, shadow and brightness come from its position.
KnobLook makeKnobLook (float x, float y, float radius, int era, int style);

// The cached texture of the look at the pixel scale (physical pixels per logical pixel), rendered
// and stored on a miss. The image is ceil(3.8 x radius x scale) pixels square, knob centred.
juce::Image renderKnobTexture (const KnobLook& look, float scale);
} // namespace tarvo::ui
