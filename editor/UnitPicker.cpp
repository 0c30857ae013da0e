/*
 * A two-key picker, U1 and U2, that keeps one flag per unit. A left click toggles the key under
 * the pointer but never turns off the only unit left on, then repaints and calls onChange. Without
 * unit2Available, clicks on U2 are ignored and its key is drawn faded. When locked, clicks do
 * nothing and both keys are drawn lit.
 */
#include "editor/UnitPicker.h"

#include "editor/LensKey.h"
#include "ui/KeyPainters.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"

namespace tarvo::editor
{
namespace
{
constexpr float unit1KeyEnd = 30.0f; // clicks left of this x are on U1
// Keys start at x 3 and 30, each 24 wide, inside the 57-pixel body.
constexpr float keyPitch = 27.0f;
constexpr float keyWidth = 24.0f;
} // namespace

UnitPicker::UnitPicker()
{
    setSize (57, 25);
    setTooltip (juce::String::fromUTF8 ("SC HPF UNIT \xc2\xb7 which units the HPF knob sets: U1, U2 or both (Dual Unit, UNIT LINK off)"));
}

void UnitPicker::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || locked)
        return;
    // The 3-pixel gap between the keys, x 27 to 30, also counts as U1.
    const bool first = e.position.x < unit1KeyEnd;
    if (! first && ! unit2Available)
        return;
    bool& clicked = first ? unit1 : unit2;
    const bool other = first ? unit2 : unit1;
    // With U1 on and U2 off, a click on U1 is ignored; with both on, it turns U1 off.
    if (clicked && ! other)
        return; // the last unit on stays on
    clicked = ! clicked;
    repaint();
    if (onChange)
        onChange();
}

void UnitPicker::paint (juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    juce::Path body;
    body.addRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);
    g.setColour (tarvo::ui::colours::highlight::lip);
    g.fillRoundedRectangle (0.0f, 1.0f, w, h, 3.0f);
    g.setColour (tarvo::ui::colours::panel::well);
    g.fillPath (body);
    ui::innerShadow (g, body, juce::Colours::black, 0.0f, 2.0f, 3.0f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), 3.0f, 1.0f);

    for (int i = 0; i < 2; ++i)
    {
        const float x = 3.0f + keyPitch * (float) i;
        // Locked draws both keys lit, whatever the two flags hold.
        const bool lit = locked || (i == 0 ? unit1 : unit2);
        const bool dimmed = i == 1 && ! unit2Available && ! locked;
        if (dimmed)
            g.beginTransparencyLayer (0.45f);
        ui::paintSegmentKey (g, { x, 3.0f, keyWidth, h - 6.0f }, lit);
        paintSegmentCaption (g, i == 0 ? "U1" : "U2", x + keyWidth * 0.5f, 3.0f, h - 6.0f, lit);
        if (dimmed)
            g.endTransparencyLayer();
    }
}
} // namespace tarvo::editor
