#pragma once

#include <JuceHeader.h>

#include "ui/OverlayFrame.h"

#include <array>

// The three-step first-run tour: everything but the pointed-at control (INPUT, OUTPUT, then the
// ratio keys with ATTACK and RELEASE) is frozen, blurred and darkened, the control shows through a
// glowing hole, and a card beside it explains it, with a SHOW AT START-UP tick and NEXT / BACK /
// SKIP GUIDE / START. Closes on START, SKIP GUIDE, Escape or a click outside the card; deletes
// itself after dismissal. Message thread only.
class QuickGuide final : public juce::Component
{
public:
    // The SHOW AT START-UP check box; every click writes "quickStartAtStartup" at once.
    struct Tick final : public juce::Button
    {
        Tick();
        void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    };

    // areas: the three pointed-at areas in the guide's coordinates, steps 1 to 3.
    QuickGuide (juce::Image background, std::array<juce::Rectangle<float>, 3> areas);

    // Opens a guide over parent (the editor content) with a snapshot of it; returns the guide,
    // which belongs to no one and deletes itself when dismissed.
    static QuickGuide& showOver (juce::Component& parent, std::array<juce::Rectangle<float>, 3> areas);

    void next();
    void back();
    void dismiss();

    int getStep() const noexcept { return step; }
    Tick& getTick() noexcept { return tick; }

    // The current step's body text laid out at width, key words picked out in amber.
    juce::TextLayout stepText (float width) const;
    juce::Rectangle<float> cardBounds() const;
    // The guide's card look for a card at card.
    static tarvo::ui::CardStyle cardStyle (juce::Rectangle<float> card);
    juce::Rectangle<float> primaryBounds() const;
    juce::Rectangle<float> secondaryBounds() const;
    juce::String secondaryLabel() const;
    juce::String primaryLabel() const;
    // The hole round the current step's area: a circle for the knobs, a rounded box for step 3.
    juce::Path highlight() const;
    void layoutTick();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    static constexpr int numSteps = 3;

private:
    float stepTextHeight() const;
    void paintContents (juce::Graphics&, juce::Rectangle<float> card) const;

    juce::Image background;
    std::array<juce::Rectangle<float>, 3> areas;
    int step = 1;
    bool primaryHover = false;
    bool secondaryHover = false;
    Tick tick;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuickGuide)
};
