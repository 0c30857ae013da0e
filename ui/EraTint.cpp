/*
 * Converts a colour to floating-point RGB, runs it through a fixed chain of 3 x 3 colour matrices
 * chosen by era, and rebuilds the colour with its original alpha. Each step clamps its result to
 * 0..1, so every later step in a chain starts from an in-range value. Era 1 and any unknown era
 * skip the conversion entirely.
 */
#include "ui/EraTint.h"

#include <algorithm>
#include <array>
#include <cmath>

// The grades are built from the sepia, saturate and hue-rotate colour matrices of CSS filters
// (luminance weights 0.213, 0.715, 0.072), in single precision.
namespace tarvo::ui
{
namespace
{
using Rgb = std::array<float, 3>;
using Matrix = std::array<float, 9>; // row-major 3 x 3

Rgb apply (const Matrix& m, const Rgb& c)
{
    // This is a row-major product: output channel i is row i of m dotted with (r, g, b).
    return { m[0] * c[0] + m[1] * c[1] + m[2] * c[2],
             m[3] * c[0] + m[4] * c[1] + m[5] * c[2],
             m[6] * c[0] + m[7] * c[1] + m[8] * c[2] };
}

Rgb clamped (Rgb c)
{
    for (auto& v : c)
        v = std::clamp (v, 0.0f, 1.0f);
    return c;
}

Rgb sepia (const Rgb& c, float amount)
{
    // k = 1 - amount blends each entry between the full sepia matrix (amount 1) and the identity
    // (amount 0). For example, amount 0.28 gives a top-left entry of 0.393 + 0.607 x 0.72 ≈ 0.83.
    const float k = 1.0f - amount;
    const Matrix m { 0.393f + 0.607f * k, 0.769f - 0.769f * k, 0.189f - 0.189f * k,
                     0.349f - 0.349f * k, 0.686f + 0.314f * k, 0.168f - 0.168f * k,
                     0.272f - 0.272f * k, 0.534f - 0.534f * k, 0.131f + 0.869f * k };
    return clamped (apply (m, c));
}

Rgb saturate (const Rgb& c, float s)
{
    // s = 1 gives the identity and s = 0 sends every channel to the same weighted luminance. Each
    // row sums to 1 for any s, so greys pass unchanged.
    const Matrix m { 0.213f + 0.787f * s, 0.715f - 0.715f * s, 0.072f - 0.072f * s,
                     0.213f - 0.213f * s, 0.715f + 0.285f * s, 0.072f - 0.072f * s,
                     0.213f - 0.213f * s, 0.715f - 0.715f * s, 0.072f + 0.928f * s };
    return clamped (apply (m, c));
}

Rgb hueRotate (const Rgb& c, float degrees)
{
    // At 0 degrees, co = 1 and si = 0, and the matrix below reduces to the identity.
    const float radians = degrees * juce::MathConstants<float>::pi / 180.0f;
    const float co = std::cos (radians);
    const float si = std::sin (radians);
    const Matrix m { 0.213f + 0.787f * co - 0.213f * si, 0.715f - 0.715f * co - 0.715f * si, 0.072f - 0.072f * co + 0.928f * si,
                     0.213f - 0.213f * co + 0.143f * si, 0.715f + 0.285f * co + 0.140f * si, 0.072f - 0.072f * co - 0.283f * si,
                     0.213f - 0.213f * co - 0.787f * si, 0.715f - 0.715f * co + 0.715f * si, 0.072f + 0.928f * co + 0.072f * si };
    return clamped (apply (m, c));
}

Rgb scaled (Rgb c, float factor)
{
    for (auto& v : c)
        v *= factor;
    return clamped (c);
}

Rgb contrast (Rgb c, float amount)
{
    for (auto& v : c)
        v = (v - 0.5f) * amount + 0.5f;
    return clamped (c);
}

Rgb grade (const Rgb& c, int era)
{
    // Each chain runs from the inside out: era 0 applies sepia, then hue rotation, then
    // saturation, then a 1.03 gain. The order matters because each clamped step feeds the next.
    switch (era)
    {
        case 0: return scaled (saturate (hueRotate (sepia (c, 0.28f), 172.0f), 1.25f), 1.03f);
        case 2: return contrast (scaled (saturate (sepia (c, 0.16f), 0.9f), 0.95f), 0.94f);
        case 3: return scaled (saturate (sepia (c, 0.22f), 1.05f), 0.98f);
        default: return c;
    }
}
} // namespace

juce::Colour eraTint (juce::Colour colour, int era)
{
    // Eras with no grade skip the float round trip, so their colours come back bit for bit instead
    // of being requantised.
    if (era != 0 && era != 2 && era != 3)
        return colour;

    const Rgb in { colour.getRed() / 255.0f, colour.getGreen() / 255.0f, colour.getBlue() / 255.0f };
    const auto out = grade (in, era);
    // The graded 0..1 channels are quantised back to 8 bits, while alpha is only rescaled and
    // never graded.
    return juce::Colour::fromFloatRGBA (out[0], out[1], out[2], colour.getAlpha() / 255.0f);
}
} // namespace tarvo::ui
