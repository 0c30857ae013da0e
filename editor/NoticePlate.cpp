#include "editor/NoticePlate.h"

#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/TextPainters.h"

namespace
{
// The card follows the update plate's frame: 28 px text inset, keys 26 high, 20 px from the bottom.
constexpr float cardWidth = 400.0f;
constexpr float inset = 28.0f;
constexpr float messageTop = 56.0f;       // below the title row
constexpr float messageToKeys = 18.0f;
constexpr float keyHeight = 26.0f, keyWidth = 64.0f, keyBottomGap = 20.0f;
constexpr float edgeMargin = 8.0f;        // the card stays this far inside a small plate
const juce::Colour veil { 0x800a0c0e };

bool hasNoModifiers (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}
} // namespace

NoticePlate::NoticePlate (juce::String noticeTitle, juce::String noticeMessage)
    : title (std::move (noticeTitle)), message (std::move (noticeMessage))
{
    setWantsKeyboardFocus (true);
}

NoticePlate& NoticePlate::showOver (juce::Component& parent, const juce::String& noticeTitle,
                                    const juce::String& noticeMessage)
{
    auto* plate = new NoticePlate (noticeTitle, noticeMessage);
    plate->background = tarvo::ui::makeBlurredSnapshot (parent);
    tarvo::ui::openOverlay (parent, *plate);
    return *plate;
}

NoticePlate& NoticePlate::showNotice (juce::Component& parent, const juce::String& noticeMessage)
{
    return showOver (parent, "TARVO-20", noticeMessage);
}

juce::TextLayout NoticePlate::messageLayout() const
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (3.0f);
    text.append (message, tarvo::ui::font (3, 13.0f, 0.0f), juce::Colour (0xffd6dad6));
    juce::TextLayout layout;
    layout.createLayout (text, cardWidth - 2.0f * inset);
    return layout;
}

juce::Rectangle<float> NoticePlate::cardBounds() const
{
    const float wanted = messageTop + messageLayout().getHeight() + messageToKeys + keyHeight + keyBottomGap;
    const float height = std::min (wanted, std::max ((float) getHeight() - 2.0f * edgeMargin, messageTop + keyHeight));
    return { (float) getWidth() / 2.0f - cardWidth / 2.0f, (float) getHeight() / 2.0f - height / 2.0f, cardWidth, height };
}

juce::Rectangle<float> NoticePlate::okBounds() const
{
    const auto card = cardBounds();
    return { card.getRight() - inset - keyWidth, card.getBottom() - keyBottomGap - keyHeight, keyWidth, keyHeight };
}

void NoticePlate::dismiss() { tarvo::ui::dismissLater (*this); }

void NoticePlate::mouseMove (const juce::MouseEvent& e)
{
    const bool now = okBounds().contains (e.position);
    if (now != okHover)
    {
        okHover = now;
        repaint();
    }
}

void NoticePlate::mouseDown (const juce::MouseEvent& e)
{
    if (okBounds().contains (e.position) || ! cardBounds().contains (e.position))
        dismiss();
}

void NoticePlate::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    tarvo::ui::paintVeiledSnapshot (g, background, area, veil);

    const auto card = cardBounds();
    tarvo::ui::CardStyle style;
    style.sheenEnd = { card.getX() + 0.13f * card.getWidth(), card.getY() + 0.36f * card.getHeight() };
    tarvo::ui::paintCardFrame (g, background, area, card, style);

    const float x0 = card.getX() + inset;
    tarvo::ui::drawText (g, title, x0, card.getY() + 20.0f, 28.0f, 0, tarvo::ui::font (2, 22.0f, 0.02f),
                         juce::Colour (0xffeee4c8));
    {
        // A message longer than the plate is cut at the keys' row rather than drawn over them.
        juce::Graphics::ScopedSaveState state (g);
        const auto textArea = juce::Rectangle<float> (x0, card.getY() + messageTop, cardWidth - 2.0f * inset,
                                                      std::max (0.0f, okBounds().getY() - messageToKeys / 2.0f - card.getY() - messageTop));
        g.reduceClipRegion (textArea.toNearestIntEdges());
        const auto layout = messageLayout();
        layout.draw (g, textArea.withHeight (layout.getHeight() + 4.0f));
    }
    tarvo::ui::paintPlateKey (g, okBounds(), "OK", okHover);
}

bool NoticePlate::keyPressed (const juce::KeyPress& key)
{
    if (hasNoModifiers (key)
        && (key.getKeyCode() == juce::KeyPress::escapeKey || key.getKeyCode() == juce::KeyPress::returnKey))
        dismiss();
    return true; // no key reaches the editor while the notice is up
}
