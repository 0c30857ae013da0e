/*
 * Renders a bitmap of a lever toggle switch, up when on and down when off, at a given display
 * scale, and keeps it in the shared image cache. Drawing works in design units 30 wide and 58
 * high, scaled once by scale times designToButton. It paints back to front: plate, bushing
 * threads, plate wear, the lever's shadow, body and marks, then the ball end. One Wear generator
 * with a fixed seed feeds every random mark in call order, so each render of a position gives the
 * same marks. The plate wear comes before anything that depends on position, so it matches in both
 * positions.
 */
#include "ui/ToggleImage.h"

#include "ui/ImageCache.h"
#include "ui/ImagePixels.h"
#include "ui/MinimalStandardRandom.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"

#include <cmath>
#include <vector>
#include <utility>

namespace tarvo::ui
{
namespace
{
constexpr float designToButton = 1.1333333f; // 30 x 58 design units fill the 34 x 66 button
constexpr float axisX = 15.0f;               // the lever's axis
constexpr float pi = juce::MathConstants<float>::pi;
// A fixed seed makes the scratches and dust come out the same on every render.
constexpr std::int64_t wearSeed = 7;

// Ball end: the top face is an ellipse of these radii, 0.6 below the tip.
constexpr float ballRadiusX = 5.428f;
constexpr float ballRadiusY = 3.894f;

// The plate round the slot (gradient stops are ARGB): its drop shadow, face, rim and the slot.
const juce::Colour plateShadow { 0xc0000000 };
const std::vector<std::pair<float, juce::uint32>> plateFaceStops { { 0.0f, 0xff2c2e31 }, { 0.15f, 0xff131416 }, { 0.85f, 0xff0c0c0d }, { 1.0f, 0xff202124 } };
const std::vector<std::pair<float, juce::uint32>> plateRimStops { { 0.0f, 0x60ffffff }, { 0.35f, 0x1effffff }, { 0.7f, 0x08ffffff }, { 1.0f, 0x2affffff } };
const std::vector<std::pair<float, juce::uint32>> slotStops { { 0.0f, 0xff010101 }, { 0.5f, 0xff050506 }, { 1.0f, 0xff0e0f10 } };
const juce::Colour scratchInk { 0xffc8cdd2 }; // hairline scratches near the plate's edge
const juce::Colour dustInk { 0xffa0a5aa };

// The threads of the bushing seen through the slot, and the glint across them.
struct Thread
{
    // y is the arc's centre and r its horizontal radius; upper picks the arc over the top of that
    // centre, otherwise the arc under its bottom.
    float y, r;
    bool upper;
    juce::uint32 colour;
    float thickness;
};
const Thread bushingThreads[] = { { 18.6f, 5.2f, true, 0x3cffffff, 1.5f },  { 21.8f, 4.8f, true, 0x22ffffff, 1.2f },
                                  { 24.6f, 4.4f, true, 0x10ffffff, 1.0f },  { 39.4f, 5.2f, false, 0x44ffffff, 1.5f },
                                  { 36.2f, 4.8f, false, 0x26ffffff, 1.2f }, { 33.4f, 4.4f, false, 0x10ffffff, 1.0f } };
const std::vector<std::pair<float, juce::uint32>> bushingGlintStops { { 0.0f, 0x00000000 }, { 0.18f, 0x10ffffff }, { 0.3f, 0x00000000 }, { 1.0f, 0x00000000 } };

// The lever: its shadow and the darker band where it leaves the bushing.
const juce::Colour leverShadow { 0xb8000000 };
const std::vector<std::pair<float, juce::uint32>> leverBandStops { { 0.0f, 0x00000000 }, { 0.45f, 0x00000000 }, { 0.55f, 0x40000000 }, { 0.65f, 0x00000000 }, { 1.0f, 0x00000000 } };

// The ball end: its turned side, top face, rims, turning rings and wear.
const std::vector<std::pair<float, juce::uint32>> ballSideStops { { 0.0f, 0xff3d4246 }, { 0.18f, 0xff9ea5aa }, { 0.34f, 0xffeef1f3 }, { 0.55f, 0xff8d9499 }, { 0.8f, 0xff3a3f43 }, { 1.0f, 0xff80878c } };
const juce::Colour ballFaceLight { 0xffeceff1 };
const juce::Colour ballFaceMid { 0xffb9bfc3 };
const juce::Colour ballFaceEdge { 0xff8a9195 };
const juce::Colour ballRimLight { 0x90ffffff };
const juce::Colour ballRimShade { 0x702a2e31 };
const juce::Colour ringLight { 0x38ffffff };
const juce::Colour ringDark { 0x385a6064 };
const juce::Colour ballScratchInk { 0xff282c30 };
const juce::Colour ballPitInk { 0xff32363a };

struct LeverGeometry
{
    float base; // y where the lever leaves the bushing
    float tip;  // y of the ball's centre line
    float end;  // y where the tapered shaft meets the ball
};

LeverGeometry leverGeometry (bool on)
{
    const float base = on ? 30.0f : 28.0f;
    const float tip = on ? 12.2f : 45.8f;
    // m points from the tip back towards the base, so end lies 3.6 short of the ball's centre
    // line. On gives base 30, tip 12.2 and end 15.8; off gives base 28, tip 45.8 and end 42.2.
    const float m = on ? -1.0f : 1.0f;
    return { base, tip, tip - 3.6f * m };
}

using Stops = std::vector<std::pair<float, juce::uint32>>;

// A linear gradient from the first stop at (x1, y1) to the last at (x2, y2).
juce::ColourGradient linear (float x1, float y1, float x2, float y2, const Stops& stops)
{
    // stops must not be empty. The first and last stops become the gradient's ends, and only stops
    // strictly between 0 and 1 are added, so the end colours are never entered twice.
    juce::ColourGradient gradient (juce::Colour (stops.begin()->second), x1, y1,
                                   juce::Colour ((stops.end() - 1)->second), x2, y2, false);
    for (const auto& [position, colour] : stops)
        if (position > 0.0f && position < 1.0f)
            gradient.addColour (position, juce::Colour (colour));
    return gradient;
}

juce::Path pill (float x, float y, float w, float h)
{
    juce::Path p;
    // A corner radius of half the width rounds the short ends fully, which gives a slot shape
    // whenever h is at least w.
    p.addRoundedRectangle (x, y, w, h, w / 2.0f);
    return p;
}

juce::Path ellipse (float x, float y, float w, float h)
{
    juce::Path p;
    p.addEllipse (x, y, w, h);
    return p;
}

// The tapered shaft, 6.6 wide at its base and 5.0 at its end, moved by (dx, dy).
juce::Path leverOutline (const LeverGeometry& lever, float dx, float dy)
{
    constexpr int steps = 24;
    const auto point = [&] (int i, float side)
    {
        // Both sides run from base to end in 24 steps, with the half-width narrowing from 3.3 to
        // 2.5. The left side goes out and the right side comes back, 50 points in all.
        const auto t = (float) i / (float) steps;
        const auto y = lever.base + (lever.end - lever.base) * t + dy;
        const auto halfWidth = 3.3f - 0.8f * t;
        return juce::Point<float> (axisX + dx + side * halfWidth, y);
    };

    juce::Path p;
    p.startNewSubPath (point (0, -1.0f));
    for (int i = 1; i <= steps; ++i)
        p.lineTo (point (i, -1.0f));
    for (int i = steps; i >= 0; --i)
        p.lineTo (point (i, 1.0f));
    p.closeSubPath();
    return p;
}

void strokeArc (juce::Graphics& g, float cx, float cy, float rx, float ry, float from, float to,
                juce::Colour colour, float thickness)
{
    juce::Path arc;
    // Angles are in radians, clockwise from twelve o'clock, as in JUCE arcs.
    arc.addCentredArc (cx, cy, rx, ry, 0.0f, from, to, true);
    g.setColour (colour);
    g.strokePath (arc, juce::PathStrokeType (thickness));
}

void line (juce::Graphics& g, float x1, float y1, float x2, float y2, float thickness)
{
    g.drawLine (juce::Line<float> (x1, y1, x2, y2), thickness);
}

// Draws of the one wear generator, in the order the marks are written.
class Wear
{
public:
    // Each call advances the shared state, so adding, removing or reordering a draw anywhere
    // shifts every later mark.
    float next() { return (float) nextUniform (state); }

private:
    std::int64_t state = wearSeed;
};

void paintPlate (juce::Graphics& g)
{
    const auto outer = pill (4.5f, 8.0f, 21.0f, 42.0f);
    // The outer pill is filled in the panel colour over its shadow. The face, rim and slot are
    // progressively narrower pills painted on top.
    dropShadow (g, outer, plateShadow, 1.2f, 2.6f, 5.0f);
    g.setColour (colours::panel::background);
    g.fillPath (outer);

    g.setGradientFill (linear (0, 8, 0, 50, plateFaceStops));
    g.fillPath (pill (6.5f, 8.0f, 17.0f, 42.0f));

    g.setGradientFill (linear (7, 8, 23, 50, plateRimStops));
    g.strokePath (pill (7.0f, 8.5f, 16.0f, 41.0f), juce::PathStrokeType (0.8f));

    g.setGradientFill (linear (0, 10, 0, 48, slotStops));
    g.fillPath (pill (9.3f, 11.0f, 11.4f, 36.0f));
}

// The threads of the bushing seen through the slot: light arcs above and below the lever's pivot.
void paintBushing (juce::Graphics& g)
{
    juce::Graphics::ScopedSaveState saved (g);
    // This is the same pill as the slot in paintPlate, so the threads and glint show only through
    // the slot.
    g.reduceClipRegion (pill (9.3f, 11.0f, 11.4f, 36.0f));

    for (const auto& t : bushingThreads)
    {
        // Upper threads span 0.42π either side of twelve o'clock and lower ones either side of
        // six. Each ellipse is 0.62 times as tall as it is wide, and the radii shrink towards the
        // pivot.
        const auto from = t.upper ? 1.58f * pi : 0.58f * pi;
        const auto to = t.upper ? 2.42f * pi : 1.42f * pi;
        strokeArc (g, axisX, t.y, t.r, 0.62f * t.r, from, to, juce::Colour (t.colour), t.thickness);
    }

    g.setGradientFill (linear (9, 0, 21, 0, bushingGlintStops));
    g.fillRect (juce::Rectangle<float> (9.0f, 10.0f, 12.0f, 38.0f));
}

void paintPlateWear (juce::Graphics& g, Wear& wear)
{
    for (int i = 0; i < 7; ++i) // hairline scratches near the plate's edge
    {
        // Each scratch takes six draws: angle, radius, vertical spread, alpha and the two offsets.
        // Positions lie on an ellipse with half-axes of about 10 and 20.5 round (15, 29), the
        // plate's middle, so the scratches gather near its edge.
        const auto a = 2.0f * pi * wear.next();
        const auto x = std::cos (a) * (0.4f * wear.next() + 10.0f) + axisX;
        const auto y = std::sin (a) * 20.5f * (0.04f * wear.next() + 0.96f) + 29.0f;
        g.setColour (scratchInk.withAlpha (0.14f * wear.next() + 0.1f));
        const auto dx = 2.2f * (wear.next() - 0.5f);
        const auto dy = 1.2f * (wear.next() - 0.5f);
        line (g, x, y, x + dx, y + dy, 0.25f);
    }
    for (int i = 0; i < 10; ++i) // dust
    {
        // Each speck takes four draws: alpha, x, y and size. Positions are scaled by 18 and 38
        // from (6, 10).
        g.setColour (dustInk.withAlpha (0.08f * wear.next() + 0.05f));
        const auto x = 18.0f * wear.next() + 6.0f;
        const auto y = 38.0f * wear.next() + 10.0f;
        const auto s = 0.25f * wear.next() + 0.2f;
        g.fillEllipse (x - s, y - s, 2.0f * s, 2.0f * s);
    }
}

void paintLeverShadow (juce::Graphics& g, const LeverGeometry& lever)
{
    // The shadow is the shaft moved 1.4 right and 2.6 down, plus a circle for the ball. dropShadow
    // blurs it, and it is then filled solid over the blur.
    auto shadow = leverOutline (lever, 1.4f, 2.6f);
    shadow.addEllipse (10.6f, lever.tip - 3.1f, 11.8f, 11.8f);
    dropShadow (g, shadow, leverShadow, 0.0f, 0.0f, 2.5f);
    g.setColour (leverShadow);
    g.fillPath (shadow);
}

// The shaft in 64 horizontal slices, each with the same cylinder shading across, brighter towards
// the ball as it rises out of the bushing's shade.
void paintLeverBody (juce::Graphics& g, const LeverGeometry& lever)
{
    constexpr int slices = 64;
    constexpr float positions[] = { 0.0f, 0.14f, 0.3f, 0.42f, 0.6f, 0.78f, 0.92f, 1.0f };
    constexpr float levels[] = { 52, 140, 248, 216, 118, 58, 140, 66 };
    const auto steel = [] (float light, float level)
    {
        const auto v = juce::roundToInt (light * level);
        // Green and blue sit 3 and 6 above red for a cool tint.
        return juce::Colour ((juce::uint8) v, (juce::uint8) juce::jmin (v + 3, 255), (juce::uint8) juce::jmin (v + 6, 255));
    };

    for (int i = 0; i < slices; ++i)
    {
        const auto t0 = (float) i / (float) slices;
        const auto t1 = (float) (i + 1) / (float) slices;
        // When on, end is above base, so y1 is less than y0; jmin and abs keep the rectangle's
        // height positive either way.
        const auto y0 = lever.base + (lever.end - lever.base) * t0;
        const auto y1 = lever.base + (lever.end - lever.base) * t1;
        // Each slice uses the half-width at its middle, so the taper is a stack of 64 steps rather
        // than a clipped outline.
        const auto h = 3.3f - 0.8f * (t0 + t1) / 2.0f;
        // Light climbs from 0.25 at the base and reaches 1 at about t = 0.68.
        const auto light = juce::jmin (1.1f * t0 + 0.25f, 1.0f);

        juce::ColourGradient gradient (steel (light, levels[0]), axisX - h, 0.0f, steel (light, levels[7]), axisX + h, 0.0f, false);
        for (int s = 1; s < 7; ++s)
            gradient.addColour (positions[s], steel (light, levels[s]));
        g.setGradientFill (gradient);
        // Each slice extends 0.05 past both of its ends, so neighbours overlap and leave no seam.
        g.fillRect (juce::Rectangle<float> (axisX - h, juce::jmin (y0, y1) - 0.05f, 2.0f * h, std::abs (y1 - y0) + 0.1f));
    }
}

void paintLeverMarks (juce::Graphics& g, const LeverGeometry& lever, Wear& wear)
{
    juce::Graphics::ScopedSaveState saved (g);
    // Clipped to the unshifted shaft, so the band and glints stay on the lever.
    g.reduceClipRegion (leverOutline (lever, 0.0f, 0.0f));

    // The darkening peaks 55% of the way from base to end.
    g.setGradientFill (linear (0, lever.base, 0, lever.end,
                               leverBandStops));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, 30.0f, 58.0f));

    for (int i = 0; i < 5; ++i) // glints along the shaft
    {
        // Each glint takes six draws: position, ink, alpha, both x values and the end's y offset.
        const auto p = lever.base + (0.65f * wear.next() + 0.3f) * (lever.end - lever.base);
        const auto ink = wear.next() < 0.5f ? juce::Colours::white : juce::Colours::black;
        g.setColour (ink.withAlpha (0.2f * wear.next() + 0.18f));
        const auto x1 = 2.0f * wear.next() + 12.5f;
        const auto x2 = 2.5f * wear.next() + 15.0f;
        const auto y2 = p + 1.4f * (wear.next() - 0.5f);
        line (g, x1, p, x2, y2, 0.18f);
    }
}

void paintBallWear (juce::Graphics& g, float top, Wear& wear)
{
    // Rings are spaced every 0.55 from 0.8 out to the face's edge, nine in all (0.8 to 5.2). They
    // alternate as fmod(rho, 1.1) crosses 0.55: 0.8 is dark, 1.35 light, 1.9 dark.
    for (float rho = 0.8f; rho < ballRadiusX; rho += 0.55f) // turning rings
    {
        g.setColour (std::fmod (rho, 1.1f) < 0.55f ? ringLight : ringDark);
        // Each ring keeps the top face's aspect ratio.
        const auto ry = rho * ballRadiusY / ballRadiusX;
        g.drawEllipse (axisX - rho, top - ry, 2.0f * rho, 2.0f * ry, 0.14f);
    }
    for (int i = 0; i < 4; ++i)
    {
        // Scratches and pits are scattered by 1.4 times the face's radii about its centre, and
        // paintBall clips them to the face.
        const auto x = axisX + 1.4f * ballRadiusX * (wear.next() - 0.5f);
        const auto y = top + 1.4f * ballRadiusY * (wear.next() - 0.5f);
        g.setColour (ballScratchInk.withAlpha (0.2f * wear.next() + 0.25f));
        const auto dx = 2.4f * (wear.next() - 0.5f);
        const auto dy = 1.4f * (wear.next() - 0.5f);
        line (g, x, y, x + dx, y + dy, 0.16f);
    }
    for (int i = 0; i < 4; ++i)
    {
        g.setColour (ballPitInk.withAlpha (0.25f * wear.next() + 0.25f));
        const auto x = axisX + 1.4f * ballRadiusX * (wear.next() - 0.5f);
        const auto y = top + 1.3f * ballRadiusY * (wear.next() - 0.5f);
        const auto s = 0.16f * wear.next() + 0.16f;
        g.fillEllipse (x - s, y - s, 2.0f * s, 2.0f * s);
    }
}

void paintBall (juce::Graphics& g, const LeverGeometry& lever, Wear& wear)
{
    // The top face's centre sits 0.6 above the ball's centre line.
    const auto top = lever.tip - 0.6f;

    g.setGradientFill (linear (9.1f, 0, 20.9f, 0, ballSideStops));
    // The turned side is an ellipse centred on the axis (9.1 + 5.9 = 15) and 1.1 below the tip, so
    // it shows beneath the top face.
    g.fillEllipse (9.1f, lever.tip - 3.502f, 11.8f, 9.204f);

    // A radial gradient centred up and left of the face's middle, at (13.2, top - 1.4), that
    // reaches the edge colour 7.728 away.
    juce::ColourGradient face (juce::Colours::white, 13.2f, top - 1.4f, ballFaceEdge, 20.928f, top - 1.4f, true);
    face.addColour (0.35, ballFaceLight);
    face.addColour (0.7, ballFaceMid);
    g.setGradientFill (face);
    const auto topFace = ellipse (axisX - ballRadiusX, top - ballRadiusY, 2.0f * ballRadiusX, 2.0f * ballRadiusY);
    g.fillPath (topFace);

    {
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (topFace);
        paintBallWear (g, top, wear);
    }

    // The light rim runs over the upper left, from just before nine o'clock to just past twelve.
    // The shade runs along the bottom, from just past three to just before nine.
    strokeArc (g, axisX, top, ballRadiusX, ballRadiusY, 1.45f * pi, 2.1f * pi, ballRimLight, 0.35f);
    strokeArc (g, axisX, top, ballRadiusX, ballRadiusY, 0.55f * pi, 1.4f * pi, ballRimShade, 0.3f);
}

juce::Image drawToggle (bool on, float scale)
{
    const auto k = scale * designToButton;
    // Example: scale 2 gives k ≈ 2.267 and a 68 by 131 image.
    auto image = blankImage (juce::roundToInt (30.0f * k), juce::roundToInt (58.0f * k));
    if (! image.isValid())
        return image; // no pixels to paint: the toggle draws nothing
    juce::Graphics g (image);
    // All painting below is in design units, and this transform maps them onto the image.
    g.addTransform (juce::AffineTransform::scale (k));

    const auto lever = leverGeometry (on);
    // A fresh generator for each render restarts the wear sequence at the seed.
    Wear wear;
    paintPlate (g);
    paintBushing (g);
    paintPlateWear (g, wear);
    paintLeverShadow (g, lever);
    paintLeverBody (g, lever);
    paintLeverMarks (g, lever, wear);
    paintBall (g, lever, wear);
    return image;
}
} // namespace

juce::Image renderToggleImage (bool on, float scale)
{
    // on is stored under up@ and off under down@, followed by the scale.
    const juce::String prefix = juce::String ("toggle/") + (on ? "up@" : "down@");
    const auto key = prefix + juce::String (scale);

    auto& cache = imageCache();
    if (const auto hit = cache.find (key); hit != cache.end())
        return hit->second;

    auto image = drawToggle (on, scale);
    if (! image.isValid())
        return image; // not kept: the next paint tries again
    // After a new render, every other scale cached under the same prefix is removed, so each
    // position keeps one image and the other position's entries are untouched.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->first.startsWith (prefix) ? cache.erase (it) : std::next (it);
    cache[key] = image;
    return image;
}
} // namespace tarvo::ui
