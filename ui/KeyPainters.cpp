/*
 * Paints three kinds of push-key. Lamp keys and segment keys share paintFlatKey, which draws an
 * optional glow, a bezel, a rim and a radially lit face. Key caps add a drop shadow, vertically
 * graded sides, an inset face from paintCapFace and a dark shade over their top. Faces come from
 * three static Face records, which fillFace turns into radial fills reaching each face's bottom
 * corners. Each public painter saves the Graphics state, so any pressed-in transform it adds is
 * undone on return.
 */
#include "ui/KeyPainters.h"

#include "ui/Gradients.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
const juce::Colour bezelColour { 0xff111111 };
const juce::Colour rimColour { 0xffb9b9b5 };
// The glow is drawn around a lit flat key's rim and around a lit, non-red cap face.
const juce::Colour lampGlow { 0x40fff4d4 };
const juce::Colour redLampGlow { 0x87d0553a };     // the red lamp's light on the panel round its key
const juce::Colour redLampShine { 0x66ffffff };    // the shine inside the red lamp's face
const juce::Colour litFaceShine { 0xffffffff };    // the shine inside a lit face
const juce::Colour unlitFaceOutline { 0xab000000 };
const juce::Colour litFaceOutline { 0x66000000 };
const juce::Colour raisedCapShadow { 0xe0000000 }; // under a key cap that is not pressed
const juce::Colour raisedCapEdge { 0x70000000 };
// This is the blur radius of the lit flat keys' glow; lit cap faces use their own radii in
// paintCapFace.
constexpr float lampGlowRadius = 9.0f;
constexpr float faceCorner = 2.0f;

// The three key faces: radial gradients centred on the face's centre line at fraction f of its
// height, reaching its bottom corners.
struct Face
{
    // This is the gradient centre's height as a fraction of the face, measured from its top edge.
    float f;
    std::vector<GradientStop> stops;
};

// The faces' stops, centre to corners.
const std::vector<GradientStop> litFaceStops { { 0.0f, juce::Colour (0xfff6f1e4) }, { 0.45f, juce::Colour (0xffe8e0cc) },
                                               { 0.92f, juce::Colour (0xffcfc4a6) }, { 1.0f, juce::Colour (0xffcfc4a6) } };
const std::vector<GradientStop> darkFaceStops { { 0.0f, juce::Colour (0xff8e8a80) }, { 0.5f, juce::Colour (0xff5c5850) },
                                                { 1.0f, juce::Colour (0xff2e2c28) } };
const std::vector<GradientStop> redLampFaceStops { { 0.0f, juce::Colour (0xffffffff) }, { 0.35f, juce::Colour (0xffffd6cc) },
                                                   { 0.95f, juce::Colour (0xffd0553a) }, { 1.0f, juce::Colour (0xffd0553a) } };

// The key cap's sides, top to bottom: light at the top, darkest just below the middle, light again.
const std::vector<GradientStop> capSideStops { { 0.0f, juce::Colour (0xfff0f0ee) }, { 0.45f, juce::Colour (0xff9a9a96) },
                                               { 0.55f, juce::Colour (0xff6e6e6a) }, { 1.0f, juce::Colour (0xffd4d4d0) } };

const Face& litFace()
{
    // The stops are copied on the first call, and the same object is returned afterwards.
    static const Face face { 0.38f, litFaceStops };
    return face;
}

const Face& darkFace()
{
    static const Face face { 0.36f, darkFaceStops };
    return face;
}

const Face& redLampFace()
{
    static const Face face { 0.38f, redLampFaceStops };
    return face;
}

juce::Path rounded (juce::Rectangle<float> r, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (r, corner);
    return path;
}

// expanded / reduced with width and height kept at 0 or above.
juce::Rectangle<float> grown (juce::Rectangle<float> r, float n)
{
    // A negative n shrinks the rectangle, and a shrink past zero stops at width or height 0
    // instead of flipping; a 4-wide rectangle grown by -3 gets width 0.
    return { r.getX() - n, r.getY() - n, juce::jmax (0.0f, r.getWidth() + 2.0f * n),
             juce::jmax (0.0f, r.getHeight() + 2.0f * n) };
}

void fillFace (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> r, const Face& face)
{
    const juce::Point<float> centre (r.getCentreX(), r.getY() + face.f * r.getHeight());
    const auto below = (1.0f - face.f) * r.getHeight();
    // This is the distance from the centre to a bottom corner. For a 20 x 30 face with f = 0.38,
    // below is 18.6 and the radius is √(18.6² + 10²) ≈ 21.1.
    const auto radius = std::sqrt (below * below + 0.25f * r.getWidth() * r.getWidth());
    fillRadial (g, shape, centre, radius, face.stops);
}

juce::AffineTransform pressedIn (juce::Rectangle<float> r, float scale, float down)
{
    // The key is scaled about its own centre and then shifted down, so it shrinks in place and
    // sinks; 0.96 on a 50-wide key trims 1 px from each side.
    return juce::AffineTransform::scale (scale, scale, r.getCentreX(), r.getCentreY()).translated (0.0f, down);
}

// The flat keys' layers: glow when lit, bezel, rim, face (with its inner shadow when dark).
struct FlatFrame
{
    // These are the outward growth and corner radius of the bezel and of the rim. The bezel always
    // grows further than the rim, so it shows as a ring outside it.
    float bezelGrow, bezelCorner, rimGrow, rimCorner;
};

void paintFlatKey (juce::Graphics& g, juce::Rectangle<float> r, bool lit, const FlatFrame& frame)
{
    // The glow is cast from the rim's outline before the bezel, and the bezel and rim are then
    // painted over its inner part.
    const auto rim = rounded (grown (r, frame.rimGrow), frame.rimCorner);
    if (lit)
        dropShadow (g, rim, lampGlow, 0.0f, 0.0f, lampGlowRadius, true);

    g.setColour (bezelColour);
    g.fillPath (rounded (grown (r, frame.bezelGrow), frame.bezelCorner));
    g.setColour (rimColour);
    g.fillPath (rim);

    const auto face = rounded (r, faceCorner);
    // Lit faces return here, so only dark faces get the inner shadow below.
    if (lit)
    {
        fillFace (g, face, r, litFace());
        return;
    }
    fillFace (g, face, r, darkFace());
    innerShadow (g, face, colours::shadow::heavy, 0.0f, 1.0f, 3.0f, true);
}

void strokeRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour)
{
    g.setColour (colour);
    g.strokePath (rounded (r, corner), juce::PathStrokeType (1.0f));
}

void paintCapFace (juce::Graphics& g, juce::Rectangle<float> faceBounds, bool on, bool redLamp)
{
    const auto face = rounded (faceBounds, faceCorner);
    // A cap face has three states: off draws a dark face with an inner shadow and outline; on with
    // redLamp draws the red face with a wide 16 px glow; any other on state draws the lit face
    // with its glow and outline.
    if (! on)
    {
        fillFace (g, face, faceBounds, darkFace());
        innerShadow (g, face, colours::shadow::medium, 0.0f, 2.0f, 4.0f, true);
        // Shrinking by 0.5 px keeps the 1 px stroke entirely inside the face's edge.
        strokeRounded (g, grown (faceBounds, -0.5f), faceCorner, unlitFaceOutline);
        return;
    }
    if (redLamp)
    {
        dropShadow (g, rounded (grown (faceBounds, 4.0f), 4.0f), redLampGlow, 0.0f, 0.0f, 16.0f, true);
        fillFace (g, face, faceBounds, redLampFace());
        innerShadow (g, face, redLampShine, 0.0f, 0.0f, 6.0f, true);
        return;
    }
    dropShadow (g, rounded (grown (faceBounds, 2.0f), 3.0f), lampGlow, 0.0f, 0.0f, 10.0f, true);
    fillFace (g, face, faceBounds, litFace());
    innerShadow (g, face, litFaceShine, 0.0f, 0.0f, 6.0f, true);
    strokeRounded (g, grown (faceBounds, -0.5f), faceCorner, litFaceOutline);
}
} // namespace

void paintLampKey (juce::Graphics& g, juce::Rectangle<float> r, bool on)
{
    juce::Graphics::ScopedSaveState saved (g);
    // A pressed lamp key shrinks to 96 % and drops 1 px, and the transform applies to every layer
    // drawn after it, the glow included.
    if (on)
        g.addTransform (pressedIn (r, 0.96f, 1.0f));
    paintFlatKey (g, r, on, { 3.0f, 5.0f, 2.0f, 4.0f });
}

void paintSegmentKey (juce::Graphics& g, juce::Rectangle<float> r, bool selected)
{
    juce::Graphics::ScopedSaveState saved (g);
    // A selected segment key never moves; only its face and glow change.
    paintFlatKey (g, r, selected, { 2.5f, 4.5f, 1.5f, 3.5f });
}

void paintKeyCap (juce::Graphics& g, juce::Rectangle<float> r, bool on, bool redLamp, bool deepShade)
{
    constexpr float bodyCorner = 3.0f;
    const auto body = rounded (r, bodyCorner);

    juce::Graphics::ScopedSaveState saved (g);
    if (on)
        g.addTransform (pressedIn (r, 0.965f, 2.0f));

    // A pressed cap trades its offset shadow for a tight 1 px one with no offset, as if flush with
    // the panel.
    if (on)
        dropShadow (g, body, juce::Colours::black, 0.0f, 0.0f, 1.0f, true);
    else
        dropShadow (g, body, raisedCapShadow, 0.0f, 2.0f, 3.0f, true);

    // The sides: light at the top, darkest just below the middle, light again at the bottom.
    fillLinear (g, body, r, 180.0f, capSideStops);

    const juce::Colour edge = on ? colours::shadow::medium : raisedCapEdge;
    innerShadow (g, body, edge, 0.0f, 0.0f, 0.0f);
    strokeRounded (g, grown (r, -0.5f), bodyCorner, edge);

    // The face sits 3 px inside the cap body on every side.
    paintCapFace (g, grown (r, -3.0f), on, redLamp);

    const auto shadeAlpha = (juce::uint8) (deepShade ? 0xb0 : 0x8a);
    const auto shadeLength = deepShade ? 0.55f : 0.42f;
    // Black fades to transparent from the cap's top edge over a fraction of its height. deepShade
    // uses alpha 0xb0 over 55 %, and otherwise it is 0x8a over 42 %; on a 40 px cap that is 22 px
    // or 16.8 px.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (shadeAlpha), 0.0f, r.getY(),
                                             juce::Colours::transparentBlack, 0.0f,
                                             r.getY() + shadeLength * r.getHeight(), false));
    g.fillPath (body);
}
} // namespace tarvo::ui
