// Pages of the knob widget (values, eras, sizes, the detent) and the value bubble, painted by the
// real components bound to parameters of their own.
#include "tools/gallery/GalleryPage.h"

#include "engine/EraTable.h"
#include "ui/Knob.h"
#include "ui/ValueBubble.h"

#include <memory>

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;
using tarvo::gallery::paintComponent;

namespace
{
std::unique_ptr<juce::AudioParameterFloat> levelParameter (float value)
{
    // The range is 0 to 48 in 0.01 steps. Every knob on these pages gets its own fresh parameter
    // from this function.
    auto p = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "level", 1 }, "Level",
                                                          juce::NormalisableRange<float> (0.0f, 48.0f, 0.01f), value);
    return p;
}

// A knob on its own parameter at normalised position, centred at (cx, cy) of the page, lit as if
// it sat at (cx, cy) of the panel.
void paintKnob (juce::Graphics& g, float cx, float cy, float radius, float position, int era)
{
    // The range starts at 0, so 48 × position is the value at that normalised position; for
    // example, 0.25 gives 12.
    auto parameter = levelParameter (48.0f * position);
    ui::Knob knob (*parameter, nullptr, radius);
    // The lighting point is the knob's page centre, and the era comes from a lambda that always
    // returns the era passed in.
    knob.setLook ({ cx, cy }, -1, [era] { return era; });
    // The knob keeps whatever bounds it has for its radius and is only moved so that its centre
    // lands on the rounded point.
    paintComponent (g, knob, knob.getBounds().withCentre ({ juce::roundToInt (cx), juce::roundToInt (cy) }));
}

// Runs the message loop until the bubble has faded in.
void waitForFullBubble (const ui::ValueBubble& bubble)
{
    // The loop runs the message loop at most 300 times for 5 ms each, about 1.5 s in all. It stops
    // early once the fade level reaches 1.
    for (int i = 0; i < 300 && bubble.getFadeLevel() < 1.0f; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
}
} // namespace

TARVO_GALLERY_PAGE (knob_values, "knob-values", 440, 120)
{
    paintBackground (g, 440, 120);
    const float positions[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
    for (int i = 0; i < 5; ++i)
    {
        const auto cx = 50.0f + 85.0f * (float) i;
        paintKnob (g, cx, 52.0f, 26.0f, positions[i], 1);
        caption (g, juce::String (positions[i], 2), cx - 12.0f, 100.0f);
    }
}

TARVO_GALLERY_PAGE (knob_eras, "knob-eras", 360, 120)
{
    paintBackground (g, 360, 120);
    for (int era = 0; era < 4; ++era)
    {
        const auto cx = 50.0f + 85.0f * (float) era;
        paintKnob (g, cx, 52.0f, 26.0f, 0.6f, era);
        caption (g, kEraNames[era], cx - 20.0f, 100.0f);
    }
}

TARVO_GALLERY_PAGE (knob_sizes, "knob-sizes", 500, 150)
{
    paintBackground (g, 500, 150);
    const float radii[] = { 14.0f, 20.0f, 26.0f, 34.0f, 44.0f };
    auto cx = 30.0f;
    for (const auto r : radii)
    {
        paintKnob (g, cx, 70.0f, r, 0.35f, 1);
        caption (g, "r " + juce::String (r, 0), cx - 10.0f, 132.0f);
        // Each step adds the diameter plus 44, giving centres at 30, 102, 186, 282 and 394 for
        // radii 14 to 44. The last knob ends at x 438 on the 500 px page.
        cx += 2.0f * r + 44.0f;
    }
}

TARVO_GALLERY_PAGE (knob_detent, "knob-detent", 260, 120)
{
    paintBackground (g, 260, 120);
    auto attack = levelParameter (20.0f);
    juce::AudioParameterBool colourOnly (juce::ParameterID { "colourOnly", 1 }, "Colour", false);
    for (int on = 0; on < 2; ++on)
    {
        // The switch is set before the knob is built, so each knob is created with the switch
        // already in its state. Both knobs share the same level parameter.
        colourOnly.setValueNotifyingHost (on != 0 ? 1.0f : 0.0f);
        ui::Knob knob (*attack, nullptr, 26.0f);
        knob.setDetent (colourOnly, "OFF", 1.0f / 7.0f, 0.0f, 48.0f, nullptr);
        const auto cx = 60.0f + 130.0f * (float) on;
        // An empty era function is passed here, unlike paintKnob, which supplies one.
        knob.setLook ({ cx, 52.0f }, -1, {});
        paintComponent (g, knob, knob.getBounds().withCentre ({ juce::roundToInt (cx), 52 }));
        caption (g, on != 0 ? "detent on" : "detent off", cx - 22.0f, 100.0f);
    }
}

TARVO_GALLERY_PAGE (value_bubble, "value-bubble", 420, 150)
{
    paintBackground (g, 420, 150);
    juce::Component content;
    // A parent the size of the page holds both bubbles and both knobs. This lets them be placed
    // relative to one another and painted together in a single paintEntireComponent call.
    content.setSize (420, 150);
    ui::ValueBubble bubble;
    // The bubble is added as a hidden child, and show() brings it up over the first knob.
    content.addChildComponent (bubble);

    auto level = levelParameter (12.5f);
    ui::Knob knob (*level, nullptr, 20.0f);
    knob.setLook ({ 100.0f, 100.0f }, -1, {});
    content.addAndMakeVisible (knob);
    knob.setCentrePosition (100, 100);
    bubble.show (knob, knob.faceBounds(), "Input", "12.5 dB");
    // The fade is advanced by the message loop, so the page waits here before anything is painted.
    waitForFullBubble (bubble);

    // The type-in field open over a second knob.
    ui::ValueBubble typing;
    content.addChildComponent (typing);
    auto release = levelParameter (30.0f);
    ui::Knob second (*release, nullptr, 20.0f);
    second.setLook ({ 300.0f, 100.0f }, -1, {});
    content.addAndMakeVisible (second);
    second.setCentrePosition (300, 100);
    // The type-in field opens on the second knob, bound to that knob's own parameter.
    typing.typeIn (second, second.faceBounds(), *release);

    content.paintEntireComponent (g, true);
    // The field is closed only after the paint, so it appears in the picture.
    typing.closeEditor (false);
}
