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

    // The row takes the pointer (its tooltip needs that), so it hands every press, move and
    // release on to the menu window, which only listens to its own item rows.
    void mouseMove (const juce::MouseEvent& e) override { toMenuWindow (e, &juce::Component::mouseMove); }
    void mouseDown (const juce::MouseEvent& e) override { toMenuWindow (e, &juce::Component::mouseDown); }
    void mouseDrag (const juce::MouseEvent& e) override { toMenuWindow (e, &juce::Component::mouseDrag); }
    void mouseUp (const juce::MouseEvent& e) override { toMenuWindow (e, &juce::Component::mouseUp); }

    const juce::PopupMenu::Item& shownItem() const { return item; }

private:
    void toMenuWindow (const juce::MouseEvent& e, void (juce::Component::*handler) (const juce::MouseEvent&));

    juce::PopupMenu::Item item;
};

// item with a TipRow carrying tooltip as its custom component.
juce::PopupMenu::Item makeTipItem (juce::PopupMenu::Item item, const juce::String& tooltip);
} // namespace tarvo::ui
