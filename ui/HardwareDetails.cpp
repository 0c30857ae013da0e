#include "ui/HardwareDetails.h"

#include "ui/Gradients.h"
#include "ui/Palette.h"
#include "ui/PanelLight.h"
#include "ui/Shadows.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float screwSize = 11.0f;
constexpr float slotCorner = 3.0f;

// A screw head lit from the top left, centre of the light outwards.
const std::vector<GradientStop> screwHeadStops { { 0.0f, juce::Colour (0xffd9dcde) }, { 0.4f, juce::Colour (0xff9aa0a3) },
                                                 { 0.8f, juce::Colour (0xff4f5457) }, { 1.0f, juce::Colour (0xff232628) } };

// A slot cut into the panel: its tight dark rim, the light lip below it and the light caught on its floor.
const juce::Colour slotRim { 0xde000000 };
const juce::Colour slotLowerLip { 0x38ffffff };
const juce::Colour slotFloorLight { 0x1cffffff };

juce::Path roundedRect (juce::Rectangle<float> r, float corner)
{
    juce::Path path;
    path.addRoundedRectangle (r, corner);
    return path;
}

void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (r, slotCorner);
}
} // namespace

juce::Path hourglassPath (juce::Rectangle<float> r)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    juce::Path path;
    path.startNewSubPath (x, y);
    path.lineTo (x + w, y);
    path.lineTo (x + 0.54f * w, y + 0.5f * h);
    path.lineTo (x + w, y + h);
    path.lineTo (x, y + h);
    path.lineTo (x + 0.46f * w, y + 0.5f * h);
    path.closeSubPath();
    return path;
}

void paintScrew (juce::Graphics& g, float x, float y)
{
    juce::Path head;
    head.addEllipse (x, y, screwSize, screwSize);
    dropShadow (g, head, colours::shadow::deep, 1.0f, 2.0f, 2.0f);

    g.setColour (colours::shadow::deep); // a dark seat ring 1 px wide around the head
    g.fillEllipse (x - 1.0f, y - 1.0f, screwSize + 2.0f, screwSize + 2.0f);

    // Highlight up and to the left; the radius reaches the head's bottom-right corner.
    const juce::Point<float> highlight (x + 0.36f * screwSize, y + 0.3f * screwSize);
    const auto radius = std::hypot (screwSize - 0.36f * screwSize, screwSize - 0.3f * screwSize);
    fillRadial (g, head, highlight, radius,
                screwHeadStops);
}

void paintSlot (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto path = roundedRect (r, slotCorner);
    const auto cast = lightOffset (r.getCentre());
    dropShadow (g, path, colours::shadow::cast, cast.x, cast.y, 3.0f);
    dropShadow (g, path, slotRim, 0.0f, 0.0f, 1.0f); // tight dark rim

    fillRounded (g, r.translated (0.0f, -1.0f), colours::shadow::medium); // dark lip above
    fillRounded (g, r.translated (0.0f, 1.5f), slotLowerLip);  // light lip below

    g.setColour (colours::panel::well);
    g.fillPath (path);

    roundedInnerShadow (g, r, slotCorner, juce::Colours::black, 0.0f, 6.0f, 7.0f, -1.0f);
    roundedInnerShadow (g, r, slotCorner, slotFloorLight, 0.0f, -2.0f, 1.0f, -1.0f);

    const auto rim = r.withSizeKeepingCentre (juce::jmax (r.getWidth() - 1.0f, 0.0f),
                                              juce::jmax (r.getHeight() - 1.0f, 0.0f));
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (rim, slotCorner, 1.0f);
}

void paintSlotAt (juce::Graphics& g, float x)
{
    paintSlot (g, { x, 64.0f, 30.0f, 152.0f });
}
} // namespace tarvo::ui
