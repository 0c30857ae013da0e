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
    g.drawText (caption() + "  " + juce::String (getWidth()) + juce::String::fromUTF8 (" \xc3\x97 ") + juce::String (getHeight()),
                getLocalBounds().reduced (8), juce::Justification::centred);
}

BrowserStandIn::BrowserStandIn() : StandIn ("Preset browser", 560, 360, juce::Colour (0xf0141517)) {}

void BrowserStandIn::showBelow (juce::Rectangle<int> nameArea)
{
    setTopLeftPosition (juce::jlimit (0, 900 - getWidth(), nameArea.getCentreX() - getWidth() / 2), nameArea.getBottom() + 2);
    setVisible (true);
}

void BrowserStandIn::dismiss()
{
    setVisible (false);
    if (onClose)
        onClose();
}
} // namespace tarvo::editor
