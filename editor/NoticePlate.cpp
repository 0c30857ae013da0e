/*
 * Builds and runs the modal notice card. open takes a blurred snapshot of the covered overlay
 * layer, remembers the focused component, adds the plate to that layer and listens to it, so the
 * plate deletes itself if the layer goes first. All geometry is derived from cardBounds on each
 * call: okBounds sits on the card's bottom, cancelBounds to its left, and fieldBounds above the
 * keys. paint, resized and hoverAt recompute these from the current size instead of storing them.
 * The answer is moved out before it runs, so dismiss, the destructor and a layer deletion between
 * them call it at most once.
 */
#include "editor/NoticePlate.h"

#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/OverlayLayer.h"
#include "ui/Palette.h"
#include "ui/PlateField.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

#include <cmath>

namespace
{
// The card follows the update plate's frame: 28 px text inset, keys 26 high, 20 px from the bottom.
constexpr float cardWidth = 400.0f;
constexpr float inset = 28.0f;
constexpr float messageTop = 56.0f;       // below the title row
constexpr float messageToKeys = 18.0f;
constexpr float keyHeight = 26.0f, keyWidth = 64.0f, keyGap = 8.0f, keyBottomGap = 20.0f;
constexpr float keyLabelPadding = 28.0f;  // around a longer key label
// cardBounds never makes the card taller than the plate minus this margin on top and bottom, but
// never shorter than the title row plus one key row.
constexpr float edgeMargin = 8.0f;        // the card stays this far inside a small plate
constexpr float fieldHeight = 30.0f, fieldToKeys = 18.0f; // a typed answer's well, under the message
const juce::Colour veil { tarvo::ui::colours::veil::plate };

// Only Shift, Ctrl and Alt are tested, so Return and Escape are taken only when all three are up.
bool hasNoModifiers (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}

// Key labels are engraved in capitals, whatever case they are given in.
float widthOfKey (const juce::String& label)
{
    // Example: a label 30.2 px wide in capitals rounds up to 31, plus 28 padding is 59, so the key
    // stays at the 64 px minimum; a 50 px label gives a 78 px key.
    return std::max (keyWidth, std::ceil (tarvo::ui::textLineWidth (tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 10.0f, 0.2f),
                                                                    label.toUpperCase()))
                                   + keyLabelPadding);
}

const juce::Font& messageFont()
{
    // A function-local static, so the font is built once on first use and shared by every plate.
    static const juce::Font f = tarvo::ui::font (tarvo::ui::Face::barlowRegular, 13.0f, 0.0f);
    return f;
}
} // namespace

NoticePlate::NoticePlate (juce::String noticeTitle, juce::String noticeMessage, Answer noticeAnswer, bool question)
    : title (std::move (noticeTitle)), message (std::move (noticeMessage)),
      messageText (messageFont(), tarvo::ui::colours::text::body, 3.0f), answer (std::move (noticeAnswer)),
      asks (question)
{
    // Needed so keyPressed receives Return and Escape while no field has the focus.
    setWantsKeyboardFocus (true);
}

NoticePlate::~NoticePlate()
{
    // The listeners are removed before the pending answer runs, so nothing calls back into a
    // half-destroyed plate.
    if (field != nullptr)
        field->removeListener (this);
    if (auto* covered = layer.getComponent())
        covered->removeComponentListener (this);
    // Gone with its parent before anyone answered: as CANCEL.
    if (auto pending = std::move (answer))
        pending (false);
}

NoticePlate& NoticePlate::open (juce::Component& parent, const juce::String& noticeTitle,
                                const juce::String& noticeMessage, Answer answer, bool question)
{
    // A raw new: the plate belongs to no one and ends either through dismissLater or through
    // componentBeingDeleted.
    auto* plate = new NoticePlate (noticeTitle, noticeMessage, std::move (answer), question);
    auto& covered = tarvo::ui::overlayLayerOf (parent);
    // Read before the plate is opened, so it holds what had the focus before the notice appeared.
    plate->focusBefore = juce::Component::getCurrentlyFocusedComponent();
    // Taken before the plate is added, so the picture shows only what lay on the layer.
    plate->background = tarvo::ui::makeBlurredSnapshot (covered);
    tarvo::ui::openOverlay (covered, *plate);
    plate->layer = &covered;
    // Lets componentBeingDeleted take the plate down together with the layer it covers.
    covered.addComponentListener (plate);
    return *plate;
}

void NoticePlate::componentBeingDeleted (juce::Component& covered)
{
    covered.removeComponentListener (this);
    layer = nullptr;
    // The destructor then runs a still-pending answer with false, so nothing may touch the plate
    // after this returns.
    delete this; // a notice never outlives what it covers
}

NoticePlate& NoticePlate::showOver (juce::Component& parent, const juce::String& noticeTitle,
                                    const juce::String& noticeMessage, Answer done)
{
    return open (parent, noticeTitle, noticeMessage, std::move (done), false);
}

NoticePlate& NoticePlate::showNotice (juce::Component& parent, const juce::String& noticeMessage)
{
    return showOver (parent, "TARVO-20", noticeMessage);
}

NoticePlate& NoticePlate::ask (juce::Component& parent, const juce::String& noticeTitle, const juce::String& question,
                               Answer questionAnswer)
{
    return open (parent, noticeTitle, question, std::move (questionAnswer), true);
}

NoticePlate& NoticePlate::pose (juce::Component& parent, tarvo::ui::PlateQuestion question)
{
    // Opened with no answer, which is set below; the plate is a question (has a CANCEL key) only
    // when a cancel label is given.
    auto& plate = open (parent, question.title, question.message, {}, question.cancelLabel.isNotEmpty());
    plate.okLabel = question.okLabel;
    plate.cancelLabel = question.cancelLabel;
    plate.okOnReturn = question.okOnReturn;
    if (question.field)
        plate.addField (*question.field);
    // The plate owns the answer and calls it before it is deleted, so the field is still there.
    plate.answer = [&plate, reply = std::move (question.answer)] (bool ok)
    {
        if (reply)
            reply (ok, plate.field != nullptr ? plate.field->getText() : juce::String());
    };
    // Lays out the field that was added after open; addField gives it no bounds, so without this
    // it stays empty until the plate is next resized.
    plate.resized();
    if (plate.field != nullptr)
    {
        plate.field->selectAll();
        plate.field->grabKeyboardFocus();
    }
    return plate;
}

tarvo::ui::PlateAsker NoticePlate::asker()
{
    // Wraps pose so callers below the editor get the plate only as a plain Component pointer.
    return [] (juce::Component& over, tarvo::ui::PlateQuestion question) -> juce::Component*
    {
        return &pose (over, std::move (question));
    };
}

void NoticePlate::addField (const juce::String& text)
{
    field = std::make_unique<juce::TextEditor>();
    tarvo::ui::styleFieldBox (*field, tarvo::ui::font (tarvo::ui::Face::barlowCondensedBold, 15.0f, 0.02f),
                              tarvo::ui::colours::text::bright, 10);
    field->setText (text, juce::dontSendNotification);
    field->addListener (this);
    addAndMakeVisible (*field);
}

void NoticePlate::resized()
{
    if (field != nullptr)
        field->setBounds (fieldBounds().reduced (1.0f).toNearestInt());
}

void NoticePlate::textEditorReturnKeyPressed (juce::TextEditor&)
{
    // With okOnReturn off, Return in the field does nothing; Escape still cancels.
    if (okOnReturn)
        dismiss (true);
}

void NoticePlate::textEditorEscapeKeyPressed (juce::TextEditor&) { dismiss (false); }

const juce::TextLayout& NoticePlate::messageLayout() const
{
    // Wrapped to the text width between the insets, 400 - 2 × 28 = 344 px; messageText keeps the
    // layout, so repeated paints do not lay it out again.
    return messageText.layout (message, cardWidth - 2.0f * inset);
}

juce::Rectangle<float> NoticePlate::cardBounds() const
{
    const float typed = field != nullptr ? fieldHeight + fieldToKeys : 0.0f;
    const float wanted = messageTop + messageLayout().getHeight() + messageToKeys + typed + keyHeight + keyBottomGap;
    // Example: a 40 px message with no field wants 56 + 40 + 18 + 26 + 20 = 160. A 300 px plate
    // allows max(284, 82) = 284, so the height is 160, centred at y = 150 - 80 = 70. A 60 px plate
    // allows max(44, 82) = 82, so the card is 82 high and starts at -11.
    const float height = std::min (wanted, std::max ((float) getHeight() - 2.0f * edgeMargin, messageTop + keyHeight));
    return { (float) getWidth() / 2.0f - cardWidth / 2.0f, (float) getHeight() / 2.0f - height / 2.0f, cardWidth, height };
}

juce::Rectangle<float> NoticePlate::okBounds() const
{
    const auto card = cardBounds();
    const float width = widthOfKey (okLabel);
    // The OK key is right-aligned one inset from the card's right edge, with its bottom 20 px
    // above the card's bottom.
    return { card.getRight() - inset - width, card.getBottom() - keyBottomGap - keyHeight, width, keyHeight };
}

juce::Rectangle<float> NoticePlate::fieldBounds() const
{
    if (field == nullptr)
        return {};
    const auto card = cardBounds();
    // The field spans the text width, with its bottom 18 px above the keys' top.
    return { card.getX() + inset, okBounds().getY() - fieldToKeys - fieldHeight, cardWidth - 2.0f * inset, fieldHeight };
}

juce::Rectangle<float> NoticePlate::cancelBounds() const
{
    // An empty rectangle contains no point, so for a notice hoverAt never reports overCancel.
    if (! asks)
        return {};
    const auto ok = okBounds();
    const float width = widthOfKey (cancelLabel);
    return { ok.getX() - keyGap - width, ok.getY(), width, keyHeight };
}

void NoticePlate::dismiss (bool ok)
{
    if (! isVisible())
        return; // already closing
    tarvo::ui::dismissLater (*this);
    // The SafePointer is null if that component was deleted meanwhile; a hidden one is skipped as
    // well.
    if (focusBefore != nullptr && focusBefore->isShowing())
        focusBefore->grabKeyboardFocus();
    // Last: the answer may open the next notice, which then takes the focus.
    if (auto pending = std::move (answer))
        pending (ok);
}

NoticePlate::Hover NoticePlate::hoverAt (juce::Point<float> position) const
{
    // OK is tested first, so it wins wherever the two boxes might overlap.
    if (okBounds().contains (position))
        return overOk;
    return cancelBounds().contains (position) ? overCancel : none;
}

void NoticePlate::mouseMove (const juce::MouseEvent& e)
{
    const auto now = hoverAt (e.position);
    if (now != hover)
    {
        hover = now;
        repaint();
    }
}

void NoticePlate::mouseDown (const juce::MouseEvent& e)
{
    const auto at = hoverAt (e.position);
    // A click on a key answers with that key, and a click outside the card cancels; a click on the
    // card elsewhere does nothing.
    if (at != none)
        dismiss (at == overOk);
    else if (! cardBounds().contains (e.position))
        dismiss (false);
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
    tarvo::ui::drawText (g, title, x0, card.getY() + 20.0f, 28.0f, 0, tarvo::ui::font (tarvo::ui::Face::barlowCondensedBlack, 22.0f, 0.02f),
                         tarvo::ui::colours::cream);
    {
        // A message longer than the plate is cut at the keys' row rather than drawn over them.
        juce::Graphics::ScopedSaveState state (g);
        const auto below = field != nullptr ? fieldBounds().getY() : okBounds().getY();
        const auto textArea = juce::Rectangle<float> (x0, card.getY() + messageTop, cardWidth - 2.0f * inset,
                                                      std::max (0.0f, below - messageToKeys / 2.0f - card.getY() - messageTop));
        g.reduceClipRegion (textArea.toNearestIntEdges());
        const auto& layout = messageLayout();
        // The layout is drawn at its full height, and only the clip above cuts it.
        layout.draw (g, textArea.withHeight (layout.getHeight() + 4.0f));
    }
    if (field != nullptr)
        tarvo::ui::paintFieldWell (g, fieldBounds(), field->hasKeyboardFocus (true));
    if (asks)
        tarvo::ui::paintPlateKey (g, cancelBounds(), cancelLabel.toUpperCase(), hover == overCancel);
    tarvo::ui::paintPlateKey (g, okBounds(), okLabel.toUpperCase(), hover == overOk, asks);
}

bool NoticePlate::keyPressed (const juce::KeyPress& key)
{
    if (hasNoModifiers (key))
    {
        if (key.getKeyCode() == juce::KeyPress::returnKey && okOnReturn)
            dismiss (true);
        else if (key.getKeyCode() == juce::KeyPress::escapeKey)
            dismiss (false);
    }
    // Every key, including those with modifiers, is consumed, even when it triggers nothing.
    return true; // no key reaches the editor while the notice is up
}
