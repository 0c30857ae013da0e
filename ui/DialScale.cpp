/*
 * Draws a dial's ticks and labels in passes. With an engraving skin, two dark offset passes and a
 * highlight pass come first, and the main pass in the given colour is drawn last, on top.
 * drawScale builds one Layout from the step count and size, and every pass draws all ticks and all
 * labels at its own vertical offset. When there are as many labels as steps, label j lands on
 * major tick j times ticksPerStep, because both positions come from scaleFraction.
 */
#include "ui/DialScale.h"

#include "ui/DialGeometry.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float tickInner = 3.0f;    // ticks start this far outside the face
constexpr float labelBase = 8.0f;    // labels are measured from radius + this
constexpr float outerLabels = 1.6f;  // radians: beyond, large-scale labels stand further out
constexpr float baselineDrop = 4.0f; // label baseline below its point
const juce::String infinity = juce::String::fromUTF8 ("\xe2\x88\x9e");

struct Pass
{
    juce::Colour colour;
    float dy;
    bool main;
};

struct Layout
{
    int ticksPerStep;
    int lastTick;
    float minorOuter, majorOuter;
    juce::Font labelFont, infinityFont;
    bool large;
};

// Only the main pass dims its ticks, minor ones to 60 % and major ones to 92 % of the alpha; e.g.
// alpha 255 gives 153 and 235.
juce::Colour tickColour (juce::Colour c, bool minor, const Pass& pass)
{
    if (! pass.main)
        return c;
    const auto factor = minor ? 0.6f : 0.92f;
    return c.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) c.getAlpha() * factor)));
}

void drawTicks (juce::Graphics& g, juce::Point<float> centre, float radius, const Layout& layout, const Pass& pass)
{
    // lastTick + 1 ticks span the whole arc, ends included. e.g. 4 small steps give lastTick 9, a
    // tick every 30 degrees and majors at 0, 3, 6 and 9. Ticks run from radius + 3 to radius + 7
    // (minor) or + 10 (major).
    for (int i = 0; i <= layout.lastTick; ++i)
    {
        const auto a = dialAngle (scaleFraction (i, layout.lastTick + 1));
        const auto minor = i % layout.ticksPerStep != 0;
        const auto inner = pointOnDial (centre, radius + tickInner, a).translated (0.0f, pass.dy);
        const auto outer = pointOnDial (centre, radius + (minor ? layout.minorOuter : layout.majorOuter), a)
                               .translated (0.0f, pass.dy);
        g.setColour (tickColour (pass.colour, minor, pass));
        g.drawLine ({ inner, outer }, minor ? 0.65f : 1.2f);
    }
}

void drawLabels (juce::Graphics& g, juce::Point<float> centre, float radius, const juce::StringArray& labels,
                 const Layout& layout, const Pass& pass)
{
    g.setColour (pass.colour);
    for (int j = 0; j < labels.size(); ++j)
    {
        const auto& label = labels[j];
        if (label.isEmpty())
            continue;
        const auto a = dialAngle (scaleFraction (j, labels.size()));
        // Small-scale labels sit at radius + 18. Large-scale ones sit at radius + 21, or at radius
        // + 26 beyond 1.6 rad from the top.
        const auto out = ! layout.large ? 10.0f : std::abs (a) > outerLabels ? 18.0f : 13.0f;
        const auto p = pointOnDial (centre, radius + labelBase + out, a);
        const auto& f = label == infinity ? layout.infinityFont : layout.labelFont;
        g.setFont (f);
        // The baseline drop and the pass offset are added before rounding, so an offset such as
        // -0.7 moves a label by 0 or 1 whole pixel.
        drawSingleLine (g, f, label, (float) juce::roundToInt (p.x),
                        (float) juce::roundToInt (p.y + baselineDrop + pass.dy),
                        juce::Justification::horizontallyCentred);
    }
}
} // namespace

// A single step or none maps to 0 and avoids a division by zero; e.g. (2, 5) gives 0.5.
float scaleFraction (int i, int steps) { return steps > 1 ? (float) i / (float) (steps - 1) : 0.0f; }

void drawScale (juce::Graphics& g, juce::Point<float> centre, float radius, const juce::StringArray& labels,
                int positions, bool large, juce::Colour colour, const EraSkin* engrave)
{
    // A positive positions count takes precedence over the label count. With neither, nothing is
    // drawn; with one step, lastTick is 0 and a single major tick sits at the start.
    const auto steps = positions > 0 ? positions : labels.size();
    if (steps <= 0)
        return;
    const auto ticksPerStep = large ? 10 : 3;
    const Layout layout { ticksPerStep,
                          juce::jmax (0, steps - 1) * ticksPerStep,
                          large ? 9.0f : 7.0f,
                          large ? 14.0f : 10.0f,
                          font (Face::barlowCondensedSemiBold, large ? 12.0f : 10.0f, 0.0f),
                          font (Face::barlowCondensedSemiBold, large ? 16.0f : 12.0f, 0.0f),
                          large };

    // The passes are drawn in order, so the main one covers the shadows at -0.7 and +0.3 px and
    // the highlight at +1 px.
    std::vector<Pass> passes;
    if (engrave != nullptr)
    {
        passes.push_back ({ colours::shadow::heavy, -0.7f, false });
        passes.push_back ({ colours::shadow::heavy, 0.3f, false });
        passes.push_back ({ engravingHighlight (*engrave), 1.0f, false });
    }
    passes.push_back ({ colour, 0.0f, true });

    for (const auto& pass : passes)
    {
        drawTicks (g, centre, radius, layout, pass);
        drawLabels (g, centre, radius, labels, layout, pass);
    }
}
} // namespace tarvo::ui
