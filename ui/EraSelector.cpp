#include "ui/EraSelector.h"

#include "ui/Palette.h"
#include "ui/Shadows.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr int numEras = 4;
constexpr int side = 76;
constexpr float dragThreshold = 4.0f; // px of vertical travel before a press is a drag
constexpr float pixelsPerEra = 22.0f;
const juce::Point<float> centre { 38.0f, 38.0f };

// The round body: the shade on the panel round it, its tight rim and its face lit from the top left.
const juce::Colour groundShade { 0xba000000 };
const juce::Colour bodyRim { 0xdd000000 };
const juce::Colour bodyShine { 0xff3a3a3c };
const juce::Colour bodyShade { 0xff0d0d0e };

// The lever across the body, left to right, and the index line on it.
const juce::Colour leverLeftEdge { 0xff030303 };
const juce::Colour leverRidge { 0xff3b3b3d };
const juce::Colour leverFlank { 0xff1a1a1b };
const juce::Colour leverRightEdge { 0xff040404 };
const juce::Colour indexLine { 0xfff2eee2 };

// The lever's angle for an era: -60, -20, +20, +60 degrees, clockwise on screen.
float leverRadians (int era) { return juce::degreesToRadians ((float) era * 40.0f - 60.0f); }

void paintBody (juce::Graphics& g)
{
    const juce::Point<float> castCentre { 40.8512f, 42.2768f };
    constexpr float castRadius = 25.2013f;
    juce::ColourGradient cast (groundShade, castCentre, juce::Colours::transparentBlack,
                               castCentre.translated (castRadius, 0.0f), true);
    cast.addColour (0.7333, groundShade);
    g.setGradientFill (cast);
    g.fillEllipse (15.6499f, 17.0755f, 50.4026f, 50.4026f);

    juce::Path body;
    body.addEllipse (16.0f, 16.0f, 44.0f, 44.0f);
    // Cast away from the panel light at the switch's place on the faceplate, (819, 192).
    dropShadow (g, body, colours::shadow::cast, 3.2911f, 1.7633f, 3.0f);
    dropShadow (g, body, bodyRim, 0.0f, 0.0f, 1.0f);

    g.setColour (juce::Colours::black); // lower lip
    g.fillEllipse (16.0f, 17.0f, 44.0f, 44.0f);

    const juce::Point<float> shine { 35.8f, 31.4f };
    juce::ColourGradient fill (bodyShine, shine, bodyShade,
                               shine.translated (shine.getDistanceFrom ({ 60.0f, 60.0f }), 0.0f), true);
    fill.addColour (0.7, bodyShade);
    g.setGradientFill (fill);
    g.fillPath (body);
    innerShadow (g, body, colours::highlight::lip, 0.0f, 1.0f, 1.0f);
}

void paintLever (juce::Graphics& g, int era)
{
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::rotation (leverRadians (era), centre.x, centre.y));

    juce::Path lever;
    lever.addRoundedRectangle (31.4f, 9.84f, 13.2f, 56.32f, 5.28f, 6.76f);
    dropShadow (g, lever, colours::shadow::heavy, 0.0f, 4.0f, 6.0f);

    juce::ColourGradient fill (leverLeftEdge, 31.4f, 0.0f, leverRightEdge, 44.6f, 0.0f, false);
    fill.addColour (0.38, leverRidge);
    fill.addColour (0.62, leverFlank);
    g.setGradientFill (fill);
    g.fillPath (lever);
    innerShadow (g, lever, colours::highlight::lip, 0.0f, 1.0f, 0.0f);

    g.setColour (indexLine);
    g.fillRoundedRectangle ({ 36.75f, 12.656f, 2.5f, 15.7696f }, 1.0f);
}
} // namespace

EraSelector::EraSelector (juce::RangedAudioParameter& p, juce::UndoManager* undoManager)
    : param (p),
      attachment (p,
                  [this] (float value)
                  {
                      era = juce::jlimit (0, numEras - 1, (int) std::nearbyint (value));
                      repaint();
                      if (onChange)
                          onChange (era);
                  },
                  undoManager)
{
    setSize (side, side);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    getProperties().set ("paramId", param.getParameterID());
    attachment.sendInitialUpdate();
}

EraSelector::~EraSelector() = default;

void EraSelector::setEra (int target)
{
    attachment.setValueAsCompleteGesture ((float) target);
}

void EraSelector::mouseDown (const juce::MouseEvent& e)
{
    pressIgnored = ! isEnabled();
    rightButtonPress = e.mods.isRightButtonDown();
    pressY = e.position.y;
    pressEra = era;
    dragged = false;
}

void EraSelector::mouseDrag (const juce::MouseEvent& e)
{
    if (pressIgnored || rightButtonPress)
        return;
    const auto rise = pressY - e.position.y;
    if (std::abs (rise) > dragThreshold)
        dragged = true;
    // One era per 22 px, the first after 11 px; each step is an undo step of its own.
    const auto target = juce::jlimit (0, numEras - 1, pressEra + (int) std::nearbyint (rise / pixelsPerEra));
    if (target != era)
        setEra (target);
}

void EraSelector::mouseUp (const juce::MouseEvent&)
{
    if (pressIgnored || dragged || rightButtonPress)
        return;
    setEra ((era + 1) % numEras);
}

void EraSelector::paint (juce::Graphics& g)
{
    paintBody (g);
    paintLever (g, era);
}
} // namespace tarvo::ui
