#pragma once

#include "online/UpdateInfo.h"

#include <JuceHeader.h>

#include "ui/OverlayFrame.h"

// The details of an available update over the frozen, blurred editor: the new version, the
// running one, up to six release notes, and the DOWNLOAD (only for an address the opener takes)
// and LATER keys. Closes on Escape, a click outside the card, LATER, or DOWNLOAD after handing the
// address to the browser. Deletes itself after dismissal. Message thread only.
class UpdatePlate final : public juce::Component
{
public:
    UpdatePlate (juce::Image background, tarvo::online::UpdateInfo info);

    // Opens a plate over parent (the editor content) with a snapshot of it; returns the plate,
    // which belongs to no one and deletes itself when dismissed.
    static UpdatePlate& showOver (juce::Component& parent, tarvo::online::UpdateInfo info);

    juce::Rectangle<float> cardBounds() const;
    // The update plate's card look for a card at card.
    static tarvo::ui::CardStyle cardStyle (juce::Rectangle<float> card);
    // Empty at the origin when there is no download address to offer.
    juce::Rectangle<float> downloadBounds() const;
    juce::Rectangle<float> laterBounds() const;
    int getHover() const noexcept { return hover; }

    void dismiss();

    void mouseMove (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

    static constexpr int maxNotes = 6;
    enum Hover
    {
        none = 0,
        overDownload = 1,
        overLater = 2
    };

private:
    void paintTexts (juce::Graphics&, juce::Rectangle<float> card) const;

    juce::Image background;
    tarvo::online::UpdateInfo info;
    int hover = none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdatePlate)
};
