/*
 * Shows the details of an available update as a card over a blurred, veiled snapshot of the
 * editor. showOver allocates the plate, snapshots the parent first and only then opens the
 * overlay, so the snapshot is taken before the plate is added. The card's size follows the note
 * count, and the LATER key is anchored to the card's bottom-right corner, with DOWNLOAD placed to
 * its left. mouseMove records which key is under the pointer for paint, and mouseDown, Escape and
 * the keys all end in dismiss.
 */
#include "editor/UpdatePlate.h"

#include "online/DefaultApplication.h"
#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/Palette.h"
#include "ui/TextPainters.h"

namespace
{
// The running version: the one the update checker compares the feed against.
constexpr const char* runningVersion = "1.0.7";

// The card width is fixed; only the height grows with the notes.
constexpr float cardWidth = 440.0f;
// The fixed rows sit at top + 20, 38 and 70, and the keys sit 20 above the bottom, so 150 leaves
// the first note row at top + 96.
constexpr float baseCardHeight = 150.0f; // label, title, version row and keys
constexpr float noteStep = 18.0f;
constexpr float textInset = 28.0f;
constexpr float keyHeight = 26.0f, keyBottomGap = 20.0f, keyRightGap = 28.0f, keyGap = 8.0f;
constexpr float laterWidth = 64.0f, downloadWidth = 96.0f;
const juce::Colour veil { tarvo::ui::colours::veil::plate };
const juce::Colour grey { tarvo::ui::colours::text::label };

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }
} // namespace

UpdatePlate::UpdatePlate (juce::Image backgroundImage, tarvo::online::UpdateInfo updateInfo)
    : background (std::move (backgroundImage)), info (std::move (updateInfo))
{
    setWantsKeyboardFocus (true);
}

UpdatePlate& UpdatePlate::showOver (juce::Component& parent, tarvo::online::UpdateInfo updateInfo)
{
    auto* plate = new UpdatePlate (tarvo::ui::makeBlurredSnapshot (parent), std::move (updateInfo));
    tarvo::ui::openOverlay (parent, *plate);
    return *plate;
}

tarvo::ui::CardStyle UpdatePlate::cardStyle (juce::Rectangle<float> card)
{
    tarvo::ui::CardStyle style;
    style.sheenEnd = { card.getX() + 57.2f, card.getY() + 0.36f * card.getHeight() };
    return style;
}

juce::Rectangle<float> UpdatePlate::cardBounds() const
{
    // Notes beyond maxNotes are neither sized for nor drawn, because paintTexts uses the same cap.
    const auto notes = (float) std::min (info.notes.size(), maxNotes);
    // Example: with 3 notes the height is 150 + 18 * 3 = 204; with 10 notes it is capped at 150 +
    // 18 * 6 = 258.
    const float height = baseCardHeight + noteStep * notes;
    // The card is centred: in an 800 by 600 plate with 204 height it starts at (180, 198).
    return { (float) getWidth() / 2.0f - cardWidth / 2.0f, (float) getHeight() / 2.0f - height / 2.0f, cardWidth, height };
}

juce::Rectangle<float> UpdatePlate::laterBounds() const
{
    const auto card = cardBounds();
    // On a card with right edge 620 and bottom edge 402, LATER spans x 528 to 592 and y 356 to
    // 382.
    return { card.getRight() - keyRightGap - laterWidth, card.getBottom() - keyBottomGap - keyHeight, laterWidth, keyHeight };
}

juce::Rectangle<float> UpdatePlate::downloadBounds() const
{
    if (! info.hasDownloadUrl())
        return {};
    const auto later = laterBounds();
    // Continuing that example, DOWNLOAD spans x 424 to 520, 8 to the left of LATER and on the same
    // row.
    return { later.getX() - keyGap - downloadWidth, later.getY(), downloadWidth, keyHeight };
}

void UpdatePlate::dismiss() { tarvo::ui::dismissLater (*this); }

void UpdatePlate::mouseMove (const juce::MouseEvent& e)
{
    // DOWNLOAD is tested first, and hover changes cause a repaint only when the value actually
    // differs.
    const int now = info.hasDownloadUrl() && downloadBounds().contains (e.position) ? overDownload
                    : laterBounds().contains (e.position)                          ? overLater
                                                                                   : none;
    if (now != hover)
    {
        hover = now;
        repaint();
    }
}

void UpdatePlate::mouseDown (const juce::MouseEvent& e)
{
    if (info.hasDownloadUrl() && downloadBounds().contains (e.position))
    {
        // Through the desktop's opener, never a shell; a refusal is not shown, the plate closes.
        tarvo::online::openWebAddress (info.downloadUrl);
        dismiss();
    }
    else if (laterBounds().contains (e.position) || ! cardBounds().contains (e.position))
    {
        dismiss();
    }
}

void UpdatePlate::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    tarvo::ui::paintVeiledSnapshot (g, background, area, veil);

    const auto card = cardBounds();
    tarvo::ui::paintCardFrame (g, background, area, card, cardStyle (card));

    paintTexts (g, card);
    if (info.hasDownloadUrl())
        tarvo::ui::paintPlateKey (g, downloadBounds(), "DOWNLOAD", hover == overDownload);
    tarvo::ui::paintPlateKey (g, laterBounds(), "LATER", hover == overLater);
}

void UpdatePlate::paintTexts (juce::Graphics& g, juce::Rectangle<float> card) const
{
    using tarvo::ui::drawText;
    using tarvo::ui::font;
    using tarvo::ui::Face;
    const float x0 = card.getX() + textInset, top = card.getY();

    drawText (g, "UPDATE AVAILABLE", x0, top + 20.0f, 14.0f, 0, font (Face::barlowCondensedSemiBold, 9.5f, 0.3f), grey);

    auto title = "TARVO-20 " + info.latest;
    if (info.critical)
        title << utf8 ("  \xc2\xb7  IMPORTANT FIX");
    drawText (g, title, x0, top + 38.0f, 30.0f, 0, font (Face::barlowCondensedBlack, 24.0f, 0.02f), tarvo::ui::colours::cream);

    auto version = juce::String ("You have ") + runningVersion;
    if (info.released.isNotEmpty())
        version << utf8 (" \xc2\xb7 released ") << info.released;
    drawText (g, version, x0, top + 70.0f, 16.0f, 0, font (Face::barlowRegular, 12.0f, 0.0f), grey);

    const auto noteFont = font (Face::barlowRegular, 13.0f, 0.0f);
    // The loop uses the same cap as cardBounds, so each drawn note row has room on the card.
    for (int i = 0; i < std::min (info.notes.size(), maxNotes); ++i)
        drawText (g, utf8 ("\xe2\x80\xa2 ") + info.notes[i], x0, top + 96.0f + noteStep * (float) i, 16.0f, 0, noteFont,
                  tarvo::ui::colours::text::body);
}

bool UpdatePlate::keyPressed (const juce::KeyPress& key)
{
    // Other keys are swallowed without effect.
    if (tarvo::ui::isPlainEscape (key))
        dismiss();
    return true; // no key reaches the editor while the plate is up
}
