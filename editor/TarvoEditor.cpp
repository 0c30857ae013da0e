#include "editor/TarvoEditor.h"

#include "processor/TarvoProcessor.h"

namespace
{
constexpr int baseWidth = 980;
constexpr int baseHeight = 560;
} // namespace

TarvoEditor::TarvoEditor (TarvoProcessor& p)
    : juce::AudioProcessorEditor (p), processor (p)
{
    const auto scale = processor.uiScale.load();
    setSize (juce::roundToInt (baseWidth * scale), juce::roundToInt (baseHeight * scale));
}

void TarvoEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1c1d1f));
    g.setColour (juce::Colour (0xffd8d2c4));
    g.setFont (20.0f);
    g.drawText ("TARVO-20", getLocalBounds(), juce::Justification::centred);
}
