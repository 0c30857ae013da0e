// Pages of the switches and selectors: segmented controls with each segment lit, the era switch in
// its four positions, and the lamp, push, toggle and tool buttons in every state.
#include "tools/gallery/GalleryPage.h"

#include "engine/EraTable.h"
#include "processor/TarvoProcessor.h"
#include "ui/Buttons.h"
#include "ui/EraSelector.h"
#include "ui/SegmentedControl.h"

using namespace tarvo;
using tarvo::gallery::caption;
using tarvo::gallery::paintBackground;
using tarvo::gallery::paintComponent;

namespace
{
juce::RangedAudioParameter& parameter (TarvoProcessor& processor, const char* id)
{
    // The id is looked up in the processor's parameter tree. It has to exist there, and only the
    // assertion checks that it does.
    auto* p = processor.parameters.getParameter (id);
    jassert (p != nullptr);
    return *p;
}

void setChoice (juce::RangedAudioParameter& p, int index)
{
    // A plain choice index is turned into a normalised value through the parameter's own range,
    // then set with host notification.
    p.setValueNotifyingHost (p.convertTo0to1 ((float) index));
}

void paintButtonAt (juce::Graphics& g, juce::Button& button, juce::Rectangle<int> bounds, bool on,
                    juce::Button::ButtonState state, const juce::String& title)
{
    // Setting the toggle without notification fires no listeners. setState then forces the drawn
    // state whatever the mouse is doing.
    button.setToggleState (on, juce::dontSendNotification);
    button.setState (state);
    paintComponent (g, button, bounds);
    caption (g, title, (float) bounds.getX(), (float) bounds.getBottom() + 2.0f);
}
} // namespace

TARVO_GALLERY_PAGE (segmented_controls, "segmented-controls", 560, 250)
{
    paintBackground (g, 560, 250);
    TarvoProcessor processor;
    auto& os = parameter (processor, "os");
    // One control is painted three times, with the parameter changed before each paint. The copies
    // at y 10, 50 and 90 differ only in the segment that is lit.
    ui::SegmentedControl oversampling (os, nullptr, { "1x", "2x", "4x" }, { 34.0f, 34.0f, 34.0f });
    for (int i = 0; i < 3; ++i)
    {
        setChoice (os, i);
        paintComponent (g, oversampling, { 10, 10 + i * 40, oversampling.getWidth(), oversampling.getHeight() });
    }
    caption (g, "\"os\" with each segment lit", 10.0f, 128.0f);

    auto& slope = parameter (processor, "scHpfSlope");
    ui::SegmentedControl slopes (slope, nullptr, { "6 dB", "12 dB", "24 dB" }, { 46.0f, 46.0f, 46.0f });
    // Slope and stereo edit keep the values of a freshly built processor.
    paintComponent (g, slopes, { 200, 10, slopes.getWidth(), slopes.getHeight() });
    auto& edit = parameter (processor, "stereoEdit");
    ui::SegmentedControl sides (edit, nullptr, { "L / MID", "BOTH", "R / SIDE" }, { 58.0f, 44.0f, 58.0f });
    paintComponent (g, sides, { 200, 50, sides.getWidth(), sides.getHeight() });
    auto& render = parameter (processor, "osRender");
    // Index 3 selects the fourth label, "8x".
    setChoice (render, 3);
    ui::SegmentedControl renders (render, nullptr, { "SAME", "2x", "4x", "8x" }, { 40.0f, 28.0f, 28.0f, 28.0f });
    paintComponent (g, renders, { 200, 90, renders.getWidth(), renders.getHeight() });
    caption (g, "default slope, stereo edit; render 8x", 200.0f, 128.0f);

    // Twice the size, for the key faces' detail.
    juce::Graphics::ScopedSaveState saved (g);
    // The scale is applied first and the shift second, so a point p lands at 2p + (10, 150). The
    // control's origin therefore moves to (10, 150) and is drawn at double size.
    g.addTransform (juce::AffineTransform::scale (2.0f).translated (10.0f, 150.0f));
    paintComponent (g, sides, { 0, 0, sides.getWidth(), sides.getHeight() });
}

TARVO_GALLERY_PAGE (era_selector, "era-selector", 360, 110)
{
    paintBackground (g, 360, 110);
    g.setColour (tarvo::gallery::grounds::lightPlate); // under the right half
    // Selectors start at x 10, 98, 186 and 274, so the last two sit on the lighter right half,
    // which begins at 180.
    g.fillRect (180, 0, 180, 110);
    TarvoProcessor processor;
    auto& era = parameter (processor, "era");
    ui::EraSelector selector (era, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        setChoice (era, i);
        paintComponent (g, selector, { 10 + i * 88, 6, 76, 76 });
        // Each caption is placed 20 px into its 88 px column.
        caption (g, kEraNames[i], 30.0f + (float) i * 88.0f, 88.0f);
    }
}

TARVO_GALLERY_PAGE (buttons, "buttons", 640, 330)
{
    paintBackground (g, 640, 330);
    using State = juce::Button::ButtonState;

    ui::LampButton lamp;
    lamp.setButtonText ("AUTO GAIN");
    paintButtonAt (g, lamp, { 10, 10, 92, 36 }, false, State::buttonNormal, "lamp off");
    // The same lamp button is painted off and then on, without being rebuilt in between.
    paintButtonAt (g, lamp, { 110, 10, 92, 36 }, true, State::buttonNormal, "lamp on");
    ui::LampButton plain;
    paintButtonAt (g, plain, { 210, 10, 36, 36 }, false, State::buttonNormal, "no text");
    paintButtonAt (g, plain, { 260, 10, 36, 36 }, true, State::buttonNormal, "on");

    int x = 10;
    for (const bool red : { false, true })
        for (const bool deep : { false, true })
        {
            // The two flags give four key kinds. Each kind takes a 130 px column, with its off
            // pair at x and its on pair at x + 60, normal at y 70 and held at y 140.
            ui::KeyButton key (red, deep);
            const auto kind = juce::String (red ? "red" : "cream") + (deep ? "+deep" : "");
            paintButtonAt (g, key, { x, 70, 54, 54 }, false, State::buttonNormal, kind);
            paintButtonAt (g, key, { x, 140, 54, 54 }, false, State::buttonDown, "held");
            paintButtonAt (g, key, { x + 60, 70, 54, 54 }, true, State::buttonNormal, "on");
            paintButtonAt (g, key, { x + 60, 140, 54, 54 }, true, State::buttonDown, "on, held");
            x += 130;
        }

    ui::BatToggle bat;
    paintButtonAt (g, bat, { 10, 215, 34, 66 }, true, State::buttonNormal, "on");
    paintButtonAt (g, bat, { 60, 215, 34, 66 }, false, State::buttonNormal, "off");

    ui::ToolButton tool ("PRESETS", false);
    paintButtonAt (g, tool, { 130, 225, 70, 24 }, false, State::buttonNormal, "tool");
    paintButtonAt (g, tool, { 210, 225, 70, 24 }, false, State::buttonOver, "hover");
    // The second argument makes this tool button latch. It is shown latched, latched under hover,
    // and unlatched under hover.
    ui::ToolButton latch ("A/B", true);
    paintButtonAt (g, latch, { 290, 225, 50, 24 }, true, State::buttonNormal, "latched");
    paintButtonAt (g, latch, { 350, 225, 50, 24 }, true, State::buttonOver, "latched hover");
    paintButtonAt (g, latch, { 430, 225, 50, 24 }, false, State::buttonOver, "unlatched hover");
    ui::ToolButton icon ("undo", false);
    // The icon painter draws a left-pointing triangle, 8 px wide and 10 px tall, around the area's
    // centre in the ink it is given.
    icon.drawIcon = [] (juce::Graphics& gg, juce::Rectangle<float> area, juce::Colour ink)
    {
        juce::Path arrow;
        const auto c = area.getCentre();
        arrow.addTriangle (c.x - 6.0f, c.y, c.x + 2.0f, c.y - 5.0f, c.x + 2.0f, c.y + 5.0f);
        gg.setColour (ink);
        gg.fillPath (arrow);
    };
    paintButtonAt (g, icon, { 510, 225, 28, 24 }, false, State::buttonOver, "icon");
}
