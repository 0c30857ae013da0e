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

// The lever's angle for an era: -60, -20, +20, +60 degrees, clockwise on screen.
float leverRadians (int era) { return juce::degreesToRadians ((float) era * 40.0f - 60.0f); }

void paintBody (juce::Graphics& g)
{
    const juce::Point<float> castCentre { 40.8512f, 42.2768f };
    constexpr float castRadius = 25.2013f;
    juce::ColourGradient cast (juce::Colour (0xba000000), castCentre, juce::Colours::transparentBlack,
                               castCentre.translated (castRadius, 0.0f), true);
    cast.addColour (0.7333, juce::Colour (0xba000000));
    g.setGradientFill (cast);
    g.fillEllipse (15.6499f, 17.0755f, 50.4026f, 50.4026f);

    juce::Path body;
    body.addEllipse (16.0f, 16.0f, 44.0f, 44.0f);
    // Cast away from the panel light at the switch's place on the faceplate, (819, 192).
    dropShadow (g, body, juce::Colour (0x8c000000), 3.2911f, 1.7633f, 3.0f);
    dropShadow (g, body, juce::Colour (0xdd000000), 0.0f, 0.0f, 1.0f);

    g.setColour (juce::Colours::black); // lower lip
    g.fillEllipse (16.0f, 17.0f, 44.0f, 44.0f);

    const juce::Point<float> shine { 35.8f, 31.4f };
    juce::ColourGradient fill (juce::Colour (0xff3a3a3c), shine, juce::Colour (0xff0d0d0e),
                               shine.translated (shine.getDistanceFrom ({ 60.0f, 60.0f }), 0.0f), true);
    fill.addColour (0.7, juce::Colour (0xff0d0d0e));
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

    juce::ColourGradient fill (juce::Colour (0xff030303), 31.4f, 0.0f, juce::Colour (0xff040404), 44.6f, 0.0f, false);
    fill.addColour (0.38, juce::Colour (0xff3b3b3d));
    fill.addColour (0.62, juce::Colour (0xff1a1a1b));
    g.setGradientFill (fill);
    g.fillPath (lever);
    innerShadow (g, lever, colours::highlight::lip, 0.0f, 1.0f, 0.0f);

    g.setColour (juce::Colour (0xfff2eee2)); // the index line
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
