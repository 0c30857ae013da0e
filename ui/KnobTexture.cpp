/*
 * Renders the lit, machined knob image pixel by pixel and caches it by look, era and scale.
 * makeKnobLook turns the knob's panel position into a seed, light angle, shadow length and
 * brightness, rounding the last three to coarse steps. renderKnobTexture returns a cached image
 * when one exists. Otherwise it builds the pixel geometry, three shadow layers, the seeded mark
 * tables and the optional smudge overlay. It then shades every pixel from shadow coverage, skirt
 * and top face, applies the era tint and lightens it by the smudge overlay.
 */
#include "ui/KnobTexture.h"

#include "ui/EraTint.h"
#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/MinimalStandardRandom.h"
#include "ui/PanelLight.h"
#include "ui/ProceduralMaps.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Everything of the look, the tables and the shading runs in double precision; the smudge sample
// and the overlay in single precision.
namespace tarvo::ui
{
namespace
{
// The panel light, the same one the paint primitives cast shadows from.
const double lightX = panelLightPosition.x;
const double lightY = panelLightPosition.y;

// Seeds cover 1..seedRange, so the generator never starts at zero or below.
constexpr long long seedRange = 2147483000;

// The ring table is indexed by floor(1.7 x pixel radius) modulo this size, so ring noise repeats
// only beyond about 1205 pixels of radius.
constexpr int ringNoiseSize = 2048;
// One entry per quarter degree around the face.
constexpr int angularNoiseSize = 1440;
constexpr int angularSmoothingPasses = 40;
constexpr int arcCount = 70;
constexpr int smudgeCount = 5;
constexpr int scratchCount = 7;

// The image spans 3.8 knob radii, room for the skirt and the cast shadow beyond the face.
constexpr double imageSpanInRadii = 3.8;

// Hermite curve 3t² - 2t³ of v clamped into e0..e1, so a v halfway between them gives 0.5. It
// needs e0 != e1.
double smoothstep (double e0, double e1, double v)
{
    const double t = std::clamp ((v - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

// 7x + 13y rounded half away from zero, reduced to 1..seedRange also for negative positions.
std::int32_t seedForPosition (double x, double y)
{
    // For example, x 100 and y 50 give h 1350 and seed 1351. An h of -5 leaves remainder -5, which
    // becomes 2147482995 and then seed 2147482996.
    const long long h = std::llround (7.0 * x + 13.0 * y);
    const long long remainder = h % seedRange;
    const long long positive = remainder < 0 ? remainder + seedRange : remainder;
    return static_cast<std::int32_t> (positive + 1);
}

// For example, 0.537 becomes 26.85, rounds to 27 and gives 0.54.
double roundToFiftieths (double v) { return std::round (50.0 * v) / 50.0; }

// A disc of coverage: full strength out to inner, fading linearly to zero at outer, all in pixels.
struct ShadowLayer
{
    double cx, cy, inner, outer, strength;
};

// rho is the radius in knob radii, alpha the start angle and length the angular extent, both in
// radians.
struct Arc
{
    double rho, alpha, length, strength;
};

// bx and by give the centre in knob radii; size is the Gaussian width.
struct Smudge
{
    double bx, by, size, strength;
};

// A straight line given by its direction (cos, sin) and its signed distance from the centre in
// knob radii.
struct Scratch
{
    double cosPsi, sinPsi, offset, strength;
};

// The random marks of one knob, drawn from its seed in a fixed order.
struct MarkTables
{
    std::vector<double> ring;
    std::vector<double> angular;
    std::vector<Arc> arcs;
    std::vector<Smudge> smudges;
    std::vector<Scratch> scratches;
    double seamAngle = 0.0;
    double seamHalfWidth = 0.0;
};

struct Geometry
{
    // R, C and N are in pixels at the render scale; L is a multiple of R.
    double R;     // knob radius in pixels
    int N;        // image side
    double C;     // image centre on both axes
    double A, L;  // light angle, shadow length
    double cA, sA;
    double brightness;
};

// Where a smudge map lands on the top face.
struct Overlay
{
    // A null map means no smudge. w and h default to 1 so the sample coordinates never divide by
    // zero.
    const FloatMap* map = nullptr;
    double x0 = 0.0, y0 = 0.0, w = 1.0, h = 1.0;
};

struct Rgba
{
    double r = 0.0, g = 0.0, b = 0.0, a = 0.0; // colour 0..255, coverage 0..1
};

// Two looks with equal fields share one cache entry; position reaches the name only through seed,
// angle, length and brightness.
juce::String textureName (const KnobLook& look)
{
    return "knob/" + juce::String (look.radius) + "/" + juce::String (look.lightAngle) + "/"
         + juce::String (look.seed) + "/" + juce::String (look.shadowLength) + "/"
         + juce::String (look.brightness) + "/" + juce::String (look.style);
}

Geometry geometryFor (const KnobLook& look, float scale)
{
    Geometry g {};
    g.R = (double) scale * (double) look.radius;
    // For example, radius 20 at scale 2 gives R 40 and N 152. The floor of 1 keeps the image
    // non-empty at zero radius.
    g.N = std::max (1, (int) std::ceil (imageSpanInRadii * g.R));
    g.C = g.N / 2.0;
    g.A = look.lightAngle;
    g.L = look.shadowLength;
    g.cA = std::cos (g.A);
    g.sA = std::sin (g.A);
    g.brightness = look.brightness;
    return g;
}

// Composited in this order by shadowCoverage. The cast layer sits L radii away from the light, and
// the rim layer hugs the face.
std::vector<ShadowLayer> shadowLayers (const Geometry& g)
{
    const double R = g.R, L = g.L, C = g.C;
    return {
        { C - g.cA * R * L, C - g.sA * R * L, 0.8 * R, (L + 1.07) * R, 0.72 },             // cast
        { C - 0.12 * g.cA * R, C - 0.12 * g.sA * R, 0.98 * R, 1.13 * R, 0.85 },            // rim
        { C - 0.45 * g.cA * R * L, C - 0.45 * g.sA * R * L, 0.97 * R, 1.1 * R, 0.9 },      // near
    };
}

std::vector<double> ringNoise (std::int64_t& state)
{
    std::vector<double> r ((size_t) ringNoiseSize);
    for (auto& v : r)
    {
        const double u = nextUniform (state);
        v = u - 0.5;
    }
    // A one-pole smoothing pass from left to right, so neighbouring rings correlate; the first
    // entry stays raw.
    for (size_t i = 1; i < r.size(); ++i)
        r[i] = 0.45 * r[i - 1] + 0.55 * r[i];
    return r;
}

// Wrapping keeps entries 0 and 1439 blended, so no seam shows where theta crosses ±π.
std::vector<double> angularNoise (std::int64_t& state)
{
    const size_t n = (size_t) angularNoiseSize;
    std::vector<double> s (n);
    for (auto& v : s)
    {
        const double u = nextUniform (state);
        v = u - 0.5;
    }
    // In place and wrapping: each value sees its already smoothed left neighbour.
    for (int pass = 0; pass < angularSmoothingPasses; ++pass)
        for (size_t i = 0; i < n; ++i)
            s[i] = (2.0 * s[i] + s[(i + n - 1) % n] + s[(i + 1) % n]) / 4.0;
    return s;
}

// Everything comes from one generator state in a fixed order: 2048 ring, 1440 angular, 280 arc, 20
// smudge, 21 scratch and 2 seam draws. Reordering them changes every knob's marks for the same
// seed.
MarkTables drawMarkTables (std::int32_t seed)
{
    std::int64_t state = seed;
    MarkTables t;
    t.ring = ringNoise (state);
    t.angular = angularNoise (state);

    for (int i = 0; i < arcCount; ++i)
    {
        // Arcs stay inside 0.93 radii, within the machined top that ends at 0.945.
        const double rho = 0.93 * nextUniform (state);
        const double alpha = 6.283 * nextUniform (state);
        const double length = 0.25 * nextUniform (state) + 0.05;
        const double strength = 0.5 * nextUniform (state) + 0.2;
        t.arcs.push_back ({ rho, alpha, length, strength });
    }
    for (int i = 0; i < smudgeCount; ++i)
    {
        const double phi = 6.283 * nextUniform (state);
        const double delta = 0.8 * nextUniform (state);
        const double size = 0.3 * nextUniform (state) + 0.18;
        const double strength = 0.5 * nextUniform (state) + 0.5;
        t.smudges.push_back ({ delta * std::cos (phi), delta * std::sin (phi), size, strength });
    }
    for (int i = 0; i < scratchCount; ++i)
    {
        // A line and its reverse coincide, so half a turn covers every direction.
        const double psi = 3.1416 * nextUniform (state);
        const double offset = 1.4 * (nextUniform (state) - 0.5);
        const double strength = 0.7 * nextUniform (state) + 0.3;
        t.scratches.push_back ({ std::cos (psi), std::sin (psi), offset, strength });
    }
    const double seamAngle = 6.283 * nextUniform (state);
    const double seamHalfWidth = 1.2 * nextUniform (state) + 0.6;
    t.seamAngle = seamAngle;
    t.seamHalfWidth = seamHalfWidth;
    return t;
}

// Only styles 0..3 get a map. D is the diameter of the 0.72R disc that withSmudge limits
// lightening to. For style 2, w is 0.58D and h is 0.66D.
Overlay overlayFor (int style, const Geometry& g)
{
    Overlay o;
    if (style < 0 || style > 3)
        return o;

    // Style 0 sits towards the right and top of the face, the others towards the left and bottom.
    const double D = 1.44 * g.R;
    o.map = &noiseMaps().maps[(size_t) style];
    o.w = (6.0 * style + 46.0) / 100.0 * D;
    o.h = (6.0 * style + 54.0) / 100.0 * D;
    o.x0 = g.C - 0.72 * g.R + (D - o.w) * (style == 0 ? 0.64 : 0.3);
    o.y0 = g.C - 0.72 * g.R + (D - o.h) * (style == 0 ? 0.34 : 0.7);
    return o;
}

// Each layer is composited over the running total. For example, 0.72 followed by 0.85 gives 0.72 +
// 0.85 x 0.28 = 0.958.
double shadowCoverage (const std::vector<ShadowLayer>& layers, double px, double py)
{
    double acc = 0.0;
    for (const auto& s : layers)
    {
        const double dist = std::hypot (px - s.cx, py - s.cy);
        double a = 0.0;
        if (dist <= s.inner)
            a = s.strength;
        else if (dist < s.outer)
            a = s.strength * (1.0 - (dist - s.inner) / (s.outer - s.inner));
        acc = acc * (1.0 - a) + a;
    }
    return acc;
}

// The darker skirt on the side away from the light, seen around the top's edge.
void shadeSkirt (Rgba& p, const Geometry& g, double sx, double sy, double r, double r2)
{
    // The skirt disc is centred 0.45L radii away from the light. wS fades from 1 to 0 over one
    // pixel either side of its edge.
    const double wS = 1.0 - smoothstep (1.0 - 1.0 / g.R, 1.0 + 1.0 / g.R, r2);
    if (wS <= 0.0)
        return;

    const double theta2 = std::atan2 (sy, sx);
    // 150 fine ridges around the skirt.
    const double k = 0.5 + 0.5 * std::sin (150.0 * theta2);
    // Peaks on the side facing away from the light.
    const double c2 = 0.5 + 0.5 * std::cos (theta2 - g.A - 3.14);
    const double level = 10.0 * c2 * (1.0 - smoothstep (1.0, 1.14, r)) + 9.0 * k + 6.0 + 16.0 * c2;
    // The skirt replaces the colour rather than blending it, slightly bluer per channel, while its
    // coverage is composited over the shadow's.
    p.r = level * wS;
    p.g = (level + 1.0) * wS;
    p.b = (level + 2.0) * wS;
    p.a = p.a + (1.0 - p.a) * wS;
}

struct TopShade
{
    double u;
    double fR, fG, fB;
};

double knurledRimShade (const MarkTables& t, double theta, double c)
{
    // 110 knurls: the root of the positive half of the sine flattens the ridges and leaves grooves
    // at zero.
    const double k = std::sqrt (std::max (std::sin (110.0 * theta), 0.0));
    double u = (0.55 * k + 0.45) * (0.55 * (0.45 * c + 0.55) + 0.55) + 0.05;
    // Angular distance from the seam folded into 0..π. At theta equal to seamAngle the fmod yields
    // about π, so e is about 0 and the darkening is the full 28%.
    const double e = std::abs (std::fmod (theta - t.seamAngle + 9.425, 6.283) - 3.1416);
    if (e < t.seamHalfWidth)
        u = u * (1.0 - 0.28 * (1.0 - e / t.seamHalfWidth));
    return u;
}

double smudgeAmount (const MarkTables& t, double nx, double ny)
{
    double sum = 0.0;
    for (const auto& s : t.smudges)
    {
        const double q = ((nx - s.bx) * (nx - s.bx) + (ny - s.by) * (ny - s.by)) / (s.size * s.size);
        // Each Gaussian is cut off at two widths; the total is capped at 1.
        if (q < 4.0)
            sum += std::exp (-q) * s.strength;
    }
    return std::min (1.0, sum);
}

TopShade machinedTopShade (const MarkTables& t, const Geometry& g, double nx, double ny, double r,
                           double theta, double c)
{
    const double cc = c * c;
    const double c4 = cc * cc;
    // A second, weaker highlight lobe turned 1.1 rad from the light.
    const double off = std::abs (std::cos (theta - g.A - 1.1));
    const double off2 = off * off;
    double base = 0.07 * off2 * off2 + 0.34 * c4 * c4 + 0.36 * cc + 0.34;

    const auto ringIndex = (size_t) ((long long) std::floor (1.7 * r * g.R) % ringNoiseSize);
    base += (0.04 * cc + 0.035) * t.ring[ringIndex];

    // theta + π spans 0..2π; at exactly π the index would be 1440, which the modulo wraps to 0.
    const auto angularIndex = (size_t) ((long long) std::floor ((theta + 3.1416) / 6.2832 * angularNoiseSize)
                                        % angularNoiseSize);
    base += (0.65 * smoothstep (0.05, 0.4, r) + 0.35) * 0.75 * t.angular[angularIndex];

    const double m = smudgeAmount (t, nx, ny);
    // At m = 1 the shade becomes 0.8 x base + 0.07, flattening the marks under a smudge.
    double u = (1.0 - 0.2 * m) * base + 0.07 * m;

    // Scratches are 1.1 pixels wide either side of their line, fading linearly and brighter on the
    // lit side.
    const double hw = 1.1 / g.R;
    for (const auto& s : t.scratches)
    {
        const double e = std::abs (nx * s.sinPsi - ny * s.cosPsi - s.offset);
        if (e < hw)
            u += (1.0 - e / hw) * 0.18 * s.strength * (0.65 * cc + 0.35);
    }

    u += 0.05 * (1.0 - smoothstep (0.0, 0.12, r));                       // centre spot
    u = u * (1.0 - 0.1 * smoothstep (0.55, 0.92, r) * (0.5 - 0.5 * c)); // shaded edge

    const double arcBand = 0.9 / g.R;
    for (const auto& arc : t.arcs)
    {
        // Arcs affect only pixels within 0.9 pixel of their radius.
        if (std::abs (r - arc.rho) >= arcBand)
            continue;
        // The double fmod brings negative differences into 0..2π. Each arc runs counterclockwise
        // from alpha, strongest at its start.
        const double e = std::fmod (std::fmod (theta - arc.alpha, 6.283) + 6.283, 6.283);
        if (e < arc.length)
            u += (1.0 - e / arc.length) * 0.12 * arc.strength * (0.6 * cc + 0.4);
    }
    // A smudge warms the tint: more red and less blue.
    return { u, 1.0 + 0.02 * m, 1.005, 1.03 - 0.04 * m };
}

// The top face: knurled rim, bevel and machined top, lit from the light's direction.
void shadeTop (Rgba& p, const MarkTables& t, const Geometry& g, double nx, double ny, double r)
{
    const double wT = 1.0 - smoothstep (1.0 - 1.0 / g.R, 1.0 + 1.0 / g.R, r);
    if (wT <= 0.0)
        return;

    const double theta = std::atan2 (ny, nx);
    const double c = std::cos (theta - g.A);
    TopShade shade { 0.0, 1.0, 1.012, 1.03 };
    // Bands by radius: knurled rim beyond 0.968, bevel down to 0.945, machined top inside. The rim
    // and bevel keep the default tint.
    if (r > 0.968)
        shade.u = knurledRimShade (t, theta, c);
    else if (r > 0.945)
        shade.u = 0.45 * (0.5 * c + 0.5) + 0.55; // bevel
    else
        shade = machinedTopShade (t, g, nx, ny, r, theta, c);

    // Shade maps to 18..268.56 before the tint; each channel is then capped at 255.
    const double v = std::clamp (g.brightness * shade.u, 0.0, 1.08) * 232.0 + 18.0;
    // Unlike the skirt, the top blends over the colour already there by wT.
    p.r = std::min (shade.fR * v, 255.0) * wT + (1.0 - wT) * p.r;
    p.g = std::min (shade.fG * v, 255.0) * wT + (1.0 - wT) * p.g;
    p.b = std::min (shade.fB * v, 255.0) * wT + (1.0 - wT) * p.b;
    p.a = p.a + (1.0 - p.a) * wT;
}

// Lightens towards white where the smudge map has weight, inside the top face.
juce::Colour withSmudge (juce::Colour colour, const Overlay& o, const Geometry& g, double px, double py)
{
    if (o.map == nullptr || std::hypot (px - g.C, py - g.C) >= 0.72 * g.R)
        return colour;

    // Sample coordinates are normalised to the overlay rectangle, 0..1 across w and h.
    float s = 0.85f * sampleMap (*o.map, (float) ((px - o.x0) / o.w), (float) ((py - o.y0) / o.h));
    if (s <= 0.0f)
        return colour;

    s *= 0.92156863f; // 235/255
    const auto lighten = [s] (float c) { return c + (1.0f - c) * s; };
    // Lightening is done opaque, then the original alpha is restored.
    return juce::Colour::fromFloatRGBA (lighten (colour.getFloatRed()), lighten (colour.getFloatGreen()),
                                        lighten (colour.getFloatBlue()), 1.0f)
        .withAlpha (colour.getAlpha());
}

juce::Colour shadePixel (const MarkTables& t, const Geometry& g, const std::vector<ShadowLayer>& layers,
                         const Overlay& overlay, int era, double px, double py)
{
    Rgba p;
    p.a = shadowCoverage (layers, px, py);

    const double nx = (px - g.C) / g.R;
    const double ny = (py - g.C) / g.R;
    const double r = std::hypot (nx, ny);
    const double sx = nx + 0.45 * g.cA * g.L;
    const double sy = ny + 0.45 * g.sA * g.L;
    const double r2 = std::hypot (sx, sy);

    // Pixels outside both discs keep black colour with only the shadow coverage.
    if (r <= 1.03 || r2 <= 1.03)
    {
        shadeSkirt (p, g, sx, sy, r, r2);
        shadeTop (p, t, g, nx, ny, r);
    }

    if (p.a <= 0.0)
        return juce::Colours::transparentBlack;

    const auto colour = juce::Colour::fromFloatRGBA ((float) (p.r / 255.0), (float) (p.g / 255.0),
                                                     (float) (p.b / 255.0), (float) p.a);
    // The tint comes before the smudge, so the lightening itself is not tinted.
    return withSmudge (eraTint (colour, era), overlay, g, px, py);
}

juce::Image renderTexture (const KnobLook& look, float scale)
{
    const auto g = geometryFor (look, scale);
    const auto layers = shadowLayers (g);
    const auto tables = drawMarkTables (look.seed);
    const auto overlay = overlayFor (look.style, g);

    // Every pixel is written below, so the image is not cleared first.
    auto image = newImage (juce::Image::ARGB, g.N, g.N, false);
    if (! image.isValid())
        return image;
    // Rows i, columns j, each sampled at its pixel centre.
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    for (int i = 0; i < g.N; ++i)
        for (int j = 0; j < g.N; ++j)
            pixels.setPixelColour (j, i, shadePixel (tables, g, layers, overlay, look.era, j + 0.5, i + 0.5));
    return image;
}
} // namespace

KnobLook makeKnobLook (float x, float y, float radius, int era, int style)
{
    const double px = x;
    const double py = y;
    const double d = std::hypot (px - lightX, py - lightY);

    KnobLook look;
    look.seed = seedForPosition (px, py);

    // The direction towards the light with a per-knob tilt of up to +-0.15 rad.
    const double tilt = ((double) (look.seed % 97) / 97.0 - 0.5) * 0.3;
    const double a = std::atan2 (lightY - py, lightX - px) + tilt;

    look.radius = radius;
    // Rounded to 0.05 rad steps.
    look.lightAngle = (float) (std::round (20.0 * a) / 20.0);
    // For example, a distance of 200 gives 0.38. The 0.6 ceiling is reached from a distance of
    // 420.
    look.shadowLength = (float) roundToFiftieths (std::clamp (d / 1000.0 + 0.18, 0.26, 0.6));
    // Falls from 1.07 with distance, bottoming out at 0.95 from a distance of 600.
    look.brightness = (float) roundToFiftieths (1.07 - std::min (d / 5000.0, 0.12));
    look.era = era;
    look.style = style;
    return look;
}

juce::Image renderKnobTexture (const KnobLook& look, float scale)
{
    // Era and scale join the name, so each era and pixel scale keeps its own image.
    const auto key = cacheKey (look.era, scale, textureName (look));
    auto& cache = imageCache();
    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    auto image = renderTexture (look, scale);
    if (image.isValid()) // a failed render is tried again on the next paint
        storeImage (key, image);
    return image;
}
} // namespace tarvo::ui
