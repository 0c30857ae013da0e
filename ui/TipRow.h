#pragma once

#include <JuceHeader.h>

namespace tarvo::ui
{
// A popup-menu row that looks and triggers exactly like a plain row and carries a tooltip.
class TipRow : public juce::PopupMenu::CustomComponent, public juce::SettableTooltipClient
{
public:
    // item is copied without its customComponent, so the row does not hold itself.
    explicit TipRow (const juce::PopupMenu::Item& item);

    void paint (juce::Graphics& g) override;
    void getIdealSize (int& width, int& height) override;

    const juce::PopupMenu::Item& shownItem() const { return item; }

private:
    juce::PopupMenu::Item item;
};

// item with a TipRow carrying tooltip as its custom component.
juce::PopupMenu::Item makeTipItem (juce::PopupMenu::Item item, const juce::String& tooltip);
} // namespace tarvo::ui
