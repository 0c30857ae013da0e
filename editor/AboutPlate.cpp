/*
 * Hosts the about card in an overlay that covers its parent. showOver blurs a snapshot of the
 * parent, builds a plate around that image and opens it. resized gives the card its fixed 960 x
 * 420 size and fits it with a scale-and-centre transform. paint and mouseDown both work from
 * cardBounds, the transformed rectangle, so the drawn frame and the click-outside test follow the
 * same scale.
 */
#include "editor/AboutPlate.h"

#include "ui/OverlayFrame.h"

namespace
{
constexpr float minimumMargin = 14.0f; // at least this much of the editor shows round the card
constexpr float smallestScale = 0.3f;
constexpr float cornerAtFullSize = 10.0f;
const juce::Colour veil { tarvo::ui::colours::veil::plate };

tarvo::ui::CardStyle aboutCardStyle (juce::Rectangle<float> card, float scale)
{
    tarvo::ui::CardStyle style;
    // The corner is 10 at full size and 5 at half scale.
    style.corner = cornerAtFullSize * scale;
    style.bodyTop = tarvo::ui::colours::plate::aboutTop;
    style.bodyBottom = tarvo::ui::colours::plate::aboutBottom;
    style.sheenStart = tarvo::ui::colours::plate::aboutSheen;
    // The sheen ends at 38 % of the way to a point at 34 % of the width and 94 % of the height.
    // For a 960 x 420 card at the origin, that is about (124, 150).
    style.sheenEnd = { card.getX() + 0.38f * 0.34f * card.getWidth(), card.getY() + 0.38f * 0.94f * card.getHeight() };
    style.brushed = true;
    return style;
}
} // namespace

AboutPlate::AboutPlate (juce::Image backgroundImage, tarvo::editor::AboutInfo info)
    : background (std::move (backgroundImage)), card (std::make_unique<tarvo::editor::AboutCard> (std::move (info)))
{
    addAndMakeVisible (*card);
    // Keyboard focus lets Escape reach keyPressed.
    setWantsKeyboardFocus (true);
}

AboutPlate& AboutPlate::showOver (juce::Component& parent, tarvo::editor::AboutInfo info)
{
    // The snapshot is taken before the plate is opened, so it shows the editor without the plate.
    auto* plate = new AboutPlate (tarvo::ui::makeBlurredSnapshot (parent), std::move (info));
    tarvo::ui::openOverlay (parent, *plate);
    return *plate;
}

float AboutPlate::cardScale() const
{
    const auto& t = card->getTransform();
    // resized sets only a uniform scale plus a translation, so mat00 is the scale.
    return t.isIdentity() ? 1.0f : t.mat00;
}

juce::Rectangle<float> AboutPlate::cardBounds() const
{
    return card->getBounds().toFloat().transformedBy (card->getTransform());
}

void AboutPlate::dismiss() { tarvo::ui::dismissLater (*this); }

void AboutPlate::mouseDown (const juce::MouseEvent& e)
{
    // Clicks inside the card go to the card's own keys; a click anywhere else on the plate closes
    // it.
    if (! cardBounds().contains (e.position))
        dismiss();
}

void AboutPlate::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    tarvo::ui::paintVeiledSnapshot (g, background, area, veil);
    const auto frame = cardBounds();
    tarvo::ui::paintCardFrame (g, background, area, frame, aboutCardStyle (frame, cardScale()));
}

bool AboutPlate::keyPressed (const juce::KeyPress& key)
{
    if (tarvo::ui::isPlainEscape (key))
        dismiss();
    return true; // no key reaches the editor while the plate is up
}

void AboutPlate::resized()
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    card->setBounds (0, 0, cardWidth, cardHeight);
    // For a 700 x 400 plate, the scale is min (372 / 420, 672 / 960) = 0.7 and the offset is (14,
    // 53). The upper limit of 1 keeps a large plate from enlarging the card. The bounds are reset
    // to the origin each time, so the transform alone places the card.
    const float s = juce::jlimit (smallestScale, 1.0f,
                                  std::min ((h - 2.0f * minimumMargin) / (float) cardHeight,
                                            (w - 2.0f * minimumMargin) / (float) cardWidth));
    card->setTransform (juce::AffineTransform::scale (s).translated ((w - (float) cardWidth * s) / 2.0f,
                                                                     (h - (float) cardHeight * s) / 2.0f));
}
