/*
 * Paints each StandIn as a filled rectangle with a lighter one-pixel border and a centred caption
 * that ends with its current width and height. On the toolbar, left presses inside the fixed
 * preset-name rectangle go to onPresetNameClick.
 */
#include "editor/StandIns.h"

#include "ui/Fonts.h"

namespace tarvo::editor
{
StandIn::StandIn (const juce::String& name, int width, int height, juce::Colour fillColour)
    : juce::Component (name), fill (fillColour)
{
    setSize (width, height);
}

void StandIn::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    g.setColour (fill);
    g.fillRect (area);
    g.setColour (fill.brighter (0.5f));
    g.drawRect (area, 1.0f);
    g.setColour (juce::Colour (0xffeee4c8));
    g.setFont (tarvo::ui::font (1, 13.0f, 0.08f));
    // The size is read at paint time, so it follows any later setSize; caption is virtual and
    // defaults to the component name.
    g.drawText (caption() + "  " + juce::String (getWidth()) + juce::String::fromUTF8 (" \xc3\x97 ") + juce::String (getHeight()),
                getLocalBounds().reduced (8), juce::Justification::centred);
}

ToolbarStandIn::ToolbarStandIn() : StandIn ("Toolbar", 900, 39, juce::Colour (0xff1b1c1f)) {}

void ToolbarStandIn::mouseDown (const juce::MouseEvent& e)
{
    // The callback gets the whole fixed area in toolbar coordinates, not the click point; with no
    // callback set the press is ignored.
    if (e.mods.isLeftButtonDown() && presetNameArea().contains (e.getPosition()) && onPresetNameClick)
        onPresetNameClick (presetNameArea());
}
} // namespace tarvo::editor
