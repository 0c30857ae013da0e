#pragma once

#include "editor/AboutCard.h"

#include <JuceHeader.h>

#include <memory>

// The about box: the frozen, blurred editor under a dark veil, and the about card on a brushed
// glass frame, shrunk to fit the plate (never below 30 %). Closes on Escape or a click outside
// the card; the card's own keys work as usual. Deletes itself after dismissal. Message thread only.
class AboutPlate final : public juce::Component
{
public:
    AboutPlate (juce::Image background, tarvo::editor::AboutInfo info);

    // Opens a plate over parent (the editor content) with a snapshot of it; returns the plate,
    // which belongs to no one and deletes itself when dismissed.
    static AboutPlate& showOver (juce::Component& parent, tarvo::editor::AboutInfo info);

    tarvo::editor::AboutCard& getCard() noexcept { return *card; }

    // The card's bounds after its scale-to-fit transform, in plate coordinates.
    juce::Rectangle<float> cardBounds() const;

    void dismiss();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    static constexpr int cardWidth = 960;
    static constexpr int cardHeight = 420;

private:
    float cardScale() const;

    juce::Image background;
    std::unique_ptr<tarvo::editor::AboutCard> card;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPlate)
};
