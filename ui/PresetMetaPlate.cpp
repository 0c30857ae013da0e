/*
 * Runs a modal card for editing a preset's name, category, tags and description over a blurred
 * snapshot of the editor's overlay layer. showOver builds the plate, opens it on that layer and
 * listens for the layer's deletion. Mouse, key and text-editor callbacks lead to save, close, the
 * category menu or tag entry. The tags live in `tags`, and the hidden tag input appears only while
 * `adding` is set. layoutChips is recomputed for painting, hit testing and resizing alike, so all
 * three agree. save hands the values to a callback and waits for its Reply, and close defers the
 * plate's deletion.
 */
#include "ui/PresetMetaPlate.h"

#include "presets/FactoryPresetTags.h"
#include "presets/PresetMeta.h"
#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/OverlayLayer.h"
#include "ui/Palette.h"
#include "ui/PlateField.h"
#include "ui/ScaledMenu.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
// The card has a fixed size. Every well, label, screw and key position below is an offset from its
// top-left corner, which cardOrigin works out.
constexpr float cardWidth = 480.0f, cardHeight = 296.0f;
// Must equal the entry count of both categoryNames and categoryLabels, because every category
// index is clamped to 0..numCategories-1 before it is used.
constexpr int numCategories = 10;
// Given to setInputRestrictions, so the tag input accepts at most 32 characters.
constexpr int maxTagLength = 32;
constexpr float tagInputWidth = 120.0f;
constexpr float chipHeight = 20.0f, chipGap = 6.0f;
// The counter is drawn 34 px wide but takes 40 px of the row, so the gap after it is 6 px, the
// same as chipGap.
constexpr float overflowWidth = 34.0f, overflowAdvance = 40.0f;
// Matches the 148 px width of categoryWell, so the menu is never narrower than the field it drops
// from.
constexpr float categoryMenuMinWidth = 148.0f;

// Field rectangles relative to the card.
const juce::Rectangle<float> nameWell { 34, 81, 250, 30 };
const juce::Rectangle<float> categoryWell { 298, 81, 148, 30 };
const juce::Rectangle<float> tagsWell { 34, 139, 412, 30 };
const juce::Rectangle<float> descriptionWell { 34, 197, 412, 30 };
// Each box area is its well inset by 1 px on every side. For example, the name well at 34,81 with
// width 250 becomes 35,82 with width 248.
const juce::Rectangle<int> nameBoxArea { 35, 82, 248, 28 };
const juce::Rectangle<int> descriptionBoxArea { 35, 198, 410, 28 };

const juce::Colour textColour { 0xffd5d8d3 }, mutedColour { colours::text::label }, brightColour { colours::text::bright };
const juce::Colour amberInk { colours::amber::ink }, placeholderColour { colours::text::label.withAlpha ((juce::uint8) 0x99) };
const juce::Colour chipGround { 0x4c000000 };  // tag chips and the slot that adds one
const juce::Colour screwSeat { 0x0fffffff };   // the card's screws: the ring they sit in, the head's shading
const juce::Colour screwHeadMid { 0xffb9c0c4 };
const juce::Colour screwHeadEdge { 0xff5d6468 };

// Reads the bytes as UTF-8, so multi-byte characters in literals come out as single characters.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

juce::Colour whiteAt (float alpha)
{
    // Maps a 0..1 opacity to a byte. For example, 0.22 gives 56.1, which rounds to 56.
    return juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
}

const juce::Font& chipFont()
{
    // Built once on first use and shared by chip measuring, chip painting and the tag input, so
    // the measured widths match the drawn text.
    static const juce::Font f = font (Face::barlowCondensedSemiBold, 11.0f, 0.12f);
    return f;
}

const juce::Font& keyFont()
{
    static const juce::Font f = font (Face::barlowCondensedBold, 10.0f, 0.2f);
    return f;
}

// A key's width is its label width rounded up, plus 28 px of padding.
float keyWidth (const juce::String& label) { return std::ceil (textLineWidth (keyFont(), label)) + 28.0f; }

// One shared label, so layoutChips measures exactly the text that paintAddSlot draws.
juce::String addTagLabel() { return "+ ADD TAG"; }

// Draws in layers from back to front: an 18 px seat, a shadow, a 12 px gradient head and an 11 px
// rim.
void paintCardScrew (juce::Graphics& g, juce::Point<float> c)
{
    g.setColour (screwSeat);
    g.fillEllipse (juce::Rectangle<float> (18.0f, 18.0f).withCentre (c));
    g.setColour (colours::shadow::deep);
    // The 13 px shadow is centred at (c.x, c.y + 2), which drops it 2 px below the head.
    g.fillEllipse (c.x - 6.5f, c.y - 4.5f, 13.0f, 13.0f);

    // A radial gradient whose centre sits up and left of the screw's centre, with a 9.6 px radius,
    // so the head looks lit from that side.
    juce::ColourGradient head (juce::Colours::white, c.x - 1.8f, c.y - 2.4f, screwHeadEdge,
                               c.x - 1.8f + 9.6f, c.y - 2.4f, true);
    head.addColour (0.5625, screwHeadMid);
    g.setGradientFill (head);
    g.fillEllipse (juce::Rectangle<float> (12.0f, 12.0f).withCentre (c));

    g.setColour (colours::shadow::soft);
    g.drawEllipse (c.x - 5.5f, c.y - 5.5f, 11.0f, 11.0f, 1.0f);
}

void paintDivider (juce::Graphics& g, juce::Rectangle<float> r)
{
    // Both ends are fully transparent and the middle is at 0.22 white, so the divider fades out
    // toward both ends.
    juce::ColourGradient line (whiteAt (0.0f), r.getX(), r.getY(), whiteAt (0.0f), r.getRight(), r.getY(), false);
    line.addColour (0.5, whiteAt (0.22f));
    g.setGradientFill (line);
    g.fillRect (r);
}

CardStyle plateCardStyle (juce::Rectangle<float> card)
{
    CardStyle style;
    style.corner = 10.0f;
    style.shadowColour = juce::Colours::black.withAlpha ((juce::uint8) juce::roundToInt (0.73f * 255.0f));
    style.shadowDx = 0.0f;
    style.shadowDy = 18.0f;
    style.shadowRadius = 40.0f;
    style.bodyTop = colours::plate::top.withAlpha ((juce::uint8) juce::roundToInt (0.72f * 255.0f));
    style.bodyBottom = colours::plate::bottom.withAlpha ((juce::uint8) juce::roundToInt (0.82f * 255.0f));
    style.sheenStart = whiteAt (0.1f);
    // The sheen end point is a fixed offset from the card corner. For example, 0.38 × 0.34 × 480
    // is about 62 px across, and 0.38 × 0.94 × 296 is about 106 px down.
    style.sheenEnd = { card.getX() + 0.38f * 0.34f * cardWidth, card.getY() + 0.38f * 0.94f * cardHeight };
    style.brushed = true;
    style.strips = whiteAt (0.015f);
    style.innerHighlight = whiteAt (0.28f);
    style.innerRim = whiteAt (0.12f);
    style.outerRim = juce::Colours::black.withAlpha ((juce::uint8) juce::roundToInt (0.6f * 255.0f));
    return style;
}

// Returns true only for that key code with Shift, Ctrl and Alt all released.
bool plainKey (const juce::KeyPress& key, int code)
{
    const auto mods = key.getModifiers();
    return key.getKeyCode() == code && ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}
} // namespace

//==============================================================================
const juce::StringArray& PresetMetaPlate::categoryNames()
{
    // The order matters. categoryIndex indexes this list, menu item ids are index + 1, and index 0
    // is the fallback for an unknown category.
    static const juce::StringArray names { "User", "Drums", "Vocals", "Guitar", "Keys",
                                           "Mix Bus", "Hard", "Subtle", "Stereo", "Dual" };
    return names;
}

const juce::StringArray& PresetMetaPlate::categoryLabels()
{
    // Has the same order and count as categoryNames. These strings are only displayed;
    // categoryNames is what currentValues returns.
    static const juce::StringArray labels { "User", "Drums", "Vocal", "Guitar / Bass", "Keys / Synth",
                                            "Mix Bus", "Hard", "Subtle", "Stereo", "Dual" };
    return labels;
}

//==============================================================================
PresetMetaPlate* PresetMetaPlate::showOver (juce::Component& parent, const juce::String& title, bool editName,
                                            const Values& initial, std::function<void (const Values&)> onSave)
{
    // Wraps the plain callback so that it replies true at once. An empty callback still replies
    // true, so the plate closes.
    return showOver (parent, title, editName, initial,
                     AnsweredSave { [plain = std::move (onSave)] (const Values& values, Reply reply) {
                         if (plain)
                             plain (values);
                         reply (true);
                     } });
}

PresetMetaPlate* PresetMetaPlate::showOver (juce::Component& opener, const juce::String& title, bool editName,
                                            const Values& initial, AnsweredSave onSave)
{
    // Drawn at the editor's scale, with the editor's other plates and notices.
    auto& parent = overlayLayerOf (opener);
    // A softer blur than the other overlays' and no saturation change: the fields must read well.
    auto picture = makeBlurredSnapshot (parent, 13, 6.0f, 1.0f);
    // Made with new and never owned by the caller; the plate deletes itself through close or
    // componentBeingDeleted.
    auto* plate = new PresetMetaPlate (std::move (picture), title, editName, initial, std::move (onSave));
    // Covers the whole layer, so the plate's mouse and key handlers receive every input meant for
    // what lies beneath it.
    plate->setBounds (0, 0, parent.getWidth(), parent.getHeight());
    openOverlay (parent, *plate);
    // A SafePointer, so the destructor detaches the listener only if the layer still exists.
    plate->watchedParent = &parent;
    // Makes componentBeingDeleted fire when the layer is deleted, which takes the plate with it.
    parent.addComponentListener (plate);

    // With an editable name, the whole name is selected so that typing replaces it; otherwise the
    // description gets the focus.
    if (editName)
    {
        plate->nameBox.selectAll();
        plate->nameBox.grabKeyboardFocus();
    }
    else
    {
        plate->descriptionBox.grabKeyboardFocus();
    }
    return plate;
}

// Delegates to the AnsweredSave constructor with the same reply-true wrapper that showOver uses.
PresetMetaPlate::PresetMetaPlate (juce::Image backgroundImage, juce::String plateTitle, bool nameEditable,
                                  const Values& initial, std::function<void (const Values&)> plainSave)
    : PresetMetaPlate (std::move (backgroundImage), std::move (plateTitle), nameEditable, initial,
                       AnsweredSave { [plain = std::move (plainSave)] (const Values& values, Reply reply) {
                           if (plain)
                               plain (values);
                           reply (true);
                       } })
{
}

PresetMetaPlate::PresetMetaPlate (juce::Image backgroundImage, juce::String plateTitle, bool nameEditable,
                                  const Values& initial, AnsweredSave save)
    : background (std::move (backgroundImage)),
      title (std::move (plateTitle)),
      editName (nameEditable),
      onSave (std::move (save.call)),
      menuLook (std::make_unique<A1MenuLookAndFeel>())
{
    // The plate itself can take the focus, so keyPressed still sees Return and Escape when no box
    // has focus.
    setWantsKeyboardFocus (true);
    styleBoxes();

    nameBox.setText (initial.name, juce::dontSendNotification);
    descriptionBox.setText (initial.description, juce::dontSendNotification);
    // The same three boxes are removed as listeners in the destructor.
    for (auto* box : { &nameBox, &descriptionBox, &tagsBox })
        box->addListener (this);
    addAndMakeVisible (nameBox);
    addAndMakeVisible (descriptionBox);
    // Added hidden. mouseDown shows it when adding starts, and textEditorFocusLost hides it again.
    addChildComponent (tagsBox);

    // The initial tags are joined and re-parsed, so they go through the same parseTags path as
    // typed text.
    tags = parseTags (initial.tags.joinIntoString (","));
    // indexOf returns -1 for an unknown or empty category, and max turns that into 0.
    categoryIndex = std::max (0, categoryNames().indexOf (initial.category));
}

PresetMetaPlate::~PresetMetaPlate()
{
    // menuOpen is set in showCategoryMenu and cleared by the menu's callback.
    if (menuOpen)
        juce::PopupMenu::dismissAllActiveMenus(); // its window would outlive the look it is drawn with
    for (auto* box : { &nameBox, &descriptionBox, &tagsBox })
        box->removeListener (this);
    if (auto* parent = watchedParent.getComponent())
        parent->removeComponentListener (this);
    // Released here, after any open menu has been dismissed above.
    menuLook.reset();
    background = {};
}

void PresetMetaPlate::styleBoxes()
{
    // A name that cannot be edited is drawn at alpha 140 of 255 and is read-only with no caret.
    styleFieldBox (nameBox, font (Face::barlowCondensedBold, 15.0f, 0.02f), editName ? brightColour : brightColour.withAlpha ((juce::uint8) 140), 10);
    if (! editName)
    {
        nameBox.setReadOnly (true);
        nameBox.setCaretVisible (false);
    }
    styleFieldBox (descriptionBox, font (Face::barlowRegular, 13.0f, 0.0f), textColour, 10);
    descriptionBox.setTextToShowWhenEmpty ("One line, optional", placeholderColour);
    // The tag input uses the chip font, so typed text looks like the chips it becomes.
    styleFieldBox (tagsBox, chipFont(), textColour, 6);
    tagsBox.setTextToShowWhenEmpty ("tag", placeholderColour);
    tagsBox.setInputRestrictions (maxTagLength);
}

// The plate paints each field well's highlight from hasKeyboardFocus, so any focus change must
// repaint the parent.
void PresetMetaPlate::Box::focusGained (FocusChangeType cause)
{
    juce::TextEditor::focusGained (cause);
    if (auto* parent = getParentComponent())
        parent->repaint();
}

void PresetMetaPlate::Box::focusLost (FocusChangeType cause)
{
    juce::TextEditor::focusLost (cause);
    if (auto* parent = getParentComponent())
        parent->repaint();
}

//==============================================================================
juce::Point<float> PresetMetaPlate::cardOrigin() const
{
    // std::round rounds halves away from zero.
    return { (float) std::round (getWidth() / 2.0 - cardWidth / 2.0),
             (float) std::round (getHeight() / 2.0 - cardHeight / 2.0) };
}

// The card is 480×296 placed at cardOrigin.
juce::Rectangle<float> PresetMetaPlate::cardBounds() const
{
    return juce::Rectangle<float> (cardWidth, cardHeight).withPosition (cardOrigin());
}

// SAVE's right edge is at card x 446, the same as the right edge of the 412 px wells starting at
// 34. It spans y 248 to 274.
juce::Rectangle<float> PresetMetaPlate::saveKeyBounds() const
{
    const auto s = keyWidth ("SAVE");
    return juce::Rectangle<float> (446.0f - s, 248.0f, s, 26.0f) + cardOrigin();
}

// CANCEL is right-aligned 8 px to the left of SAVE, on the same row.
juce::Rectangle<float> PresetMetaPlate::cancelKeyBounds() const
{
    const auto c = keyWidth ("CANCEL");
    const auto right = saveKeyBounds().getX() - 8.0f;
    return { right - c, saveKeyBounds().getY(), c, 26.0f };
}

juce::Rectangle<float> PresetMetaPlate::categoryFieldBounds() const { return categoryWell + cardOrigin(); }
juce::Rectangle<float> PresetMetaPlate::tagsFieldBounds() const { return tagsWell + cardOrigin(); }

// The row starts 5 px inside the tags well (x 39 against 34) and ends 5 px inside it (441 against
// 446). y 144 centres a 20 px chip in the 30 px well at 139.
PresetMetaPlate::ChipLayout PresetMetaPlate::layoutChips() const
{
    const auto c = cardOrigin();
    const float y = c.y + 144.0f;
    // While adding, the slot is the fixed 120 px input; otherwise it is the label width rounded up
    // plus 16.
    const float addWidth = adding ? tagInputWidth : std::ceil (textLineWidth (chipFont(), addTagLabel())) + 16.0f;
    const float limit = c.x + 441.0f;

    ChipLayout layout;
    float x = c.x + 39.0f;
    for (int i = 0; i < tags.size(); ++i)
    {
        // Text starts 8 px into the chip; the rest of the 26 px padding holds the mark that
        // paintChips draws 9 px from the right edge.
        const float w = std::ceil (textLineWidth (chipFont(), tags[i].toUpperCase())) + 26.0f;
        const bool last = i == tags.size() - 1;
        // Room is kept for the overflow counter unless this is the last tag.
        if (limit < w + x + chipGap + addWidth + (last ? 0.0f : overflowAdvance))
        {
            // Chips are placed first-fit in order. For example, with 5 tags where the third does
            // not fit, hiddenTags is 3 and only two chips are laid out, even if a later tag is
            // short.
            layout.hiddenTags = tags.size() - i;
            break;
        }
        layout.chips.emplace_back (x, y, w, chipHeight);
        x += w + chipGap;
    }
    if (layout.hiddenTags > 0)
    {
        // The counter goes right after the last chip shown and pushes the add slot 40 px further.
        layout.overflow = { x, y, overflowWidth, chipHeight };
        x += overflowAdvance;
    }
    // The add slot is always placed, after the chips and any counter.
    layout.addSlot = { x, y, addWidth, chipHeight };
    return layout;
}

// Called again through relayout whenever the tag row changes.
void PresetMetaPlate::resized()
{
    const auto c = cardOrigin().toInt();
    nameBox.setBounds (nameBoxArea + c);
    descriptionBox.setBounds (descriptionBoxArea + c);
    // The tag input tracks the add slot, so it appears where the add chip was drawn.
    tagsBox.setBounds (layoutChips().addSlot.toNearestInt());
}

// Positions change with the tags, so the plate both re-lays out and repaints.
void PresetMetaPlate::relayout()
{
    resized();
    repaint();
}

//==============================================================================
PresetMetaPlate::Values PresetMetaPlate::currentValues() const
{
    Values values;
    values.name = nameBox.getText().trim();
    // Clamped, so an out-of-range index still names a category.
    values.category = categoryNames()[juce::jlimit (0, numCategories - 1, categoryIndex)];
    values.tags = tags;
    // Text still in the tag input is parsed and merged without duplicates, and `tags` itself is
    // left unchanged.
    if (tagsBox.getText().trim().isNotEmpty())
        for (const auto& tag : parseTags (tagsBox.getText()))
            values.tags.addIfNotAlreadyThere (tag);
    values.description = descriptionBox.getText().trim();
    return values;
}

void PresetMetaPlate::save()
{
    // A second Return or click while the callback has not answered, or after close, does nothing.
    if (closing || awaitingReply)
        return;

    const auto values = currentValues();
    // A blank editable name, after trimming, saves nothing and sends the focus back to the name.
    if (editName && values.name.isEmpty())
    {
        nameBox.grabKeyboardFocus();
        return;
    }
    // With no callback, saving just closes the plate.
    if (! onSave)
    {
        close();
        return;
    }

    // Set before the call, so a callback that replies synchronously still finds the flag set in
    // finishSave.
    awaitingReply = true;
    // A reply that arrives after the plate is deleted finds a null pointer and is dropped.
    juce::Component::SafePointer<PresetMetaPlate> safe (this);
    onSave (values, [safe] (bool closePlate) {
        if (auto* plate = safe.getComponent())
            plate->finishSave (closePlate);
    });
}

void PresetMetaPlate::finishSave (bool closePlate)
{
    // Only the first reply counts, since it clears the flag; any later ones return here.
    if (! awaitingReply)
        return;
    awaitingReply = false;
    if (closePlate)
    {
        close();
        return;
    }
    // Back to the field the user most likely changes next (the name, when it was taken). Posted:
    // the alert that asked is still being taken down and hands the focus on as it goes.
    juce::Component::SafePointer<PresetMetaPlate> safe (this);
    juce::MessageManager::callAsync ([safe] {
        // The plate may have been closed while the message was queued.
        if (auto* plate = safe.getComponent(); plate != nullptr && ! plate->closing)
        {
            auto& field = plate->editName ? plate->nameBox : plate->descriptionBox;
            field.grabKeyboardFocus();
        }
    });
}

void PresetMetaPlate::close()
{
    if (closing)
        return;
    // Once set, this flag stops save, the refocus in finishSave and textEditorFocusLost from
    // acting.
    closing = true;
    dismissLater (*this);
}

void PresetMetaPlate::componentBeingDeleted (juce::Component& component)
{
    // The plate must not stay listed on a component that is going away.
    component.removeComponentListener (this);
    // Cleared so the destructor does not try to detach from the dying layer.
    watchedParent = nullptr;
    delete this; // a plate never outlives what it covers
}

//==============================================================================
void PresetMetaPlate::showCategoryMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLook.get());
    // Item ids are index + 1 because a result of 0 means the menu closed with no choice. The
    // current category is ticked.
    for (int i = 0; i < numCategories; ++i)
        menu.addItem (i + 1, categoryLabels()[i], true, i == categoryIndex);

    // The menu is positioned in screen coordinates, so the field's plate-local bounds are
    // converted.
    const auto target = localAreaToGlobal (categoryFieldBounds().toNearestInt());
    menuOpen = true;
    juce::Component::SafePointer<PresetMetaPlate> safe (this);
    showScaledMenu (std::move (menu), *menuLook, *this,
                    juce::PopupMenu::Options().withTargetScreenArea (target).withMinimumWidth ((int) categoryMenuMinWidth),
                    [safe] (int result) {
                            // The menu can answer after the plate has been deleted.
                            auto* plate = safe.getComponent();
                            if (plate == nullptr)
                                return;
                            plate->menuOpen = false;
                            if (result > 0)
                            {
                                // Turns the id back into an index. For example, result 3 gives
                                // index 2; the value is clamped for safety.
                                plate->categoryIndex = juce::jlimit (0, numCategories - 1, result - 1);
                                plate->repaint();
                            }
                        });
}

// Tags already chosen are skipped, so committing the same text twice adds nothing.
void PresetMetaPlate::commitTagText()
{
    for (const auto& tag : parseTags (tagsBox.getText()))
        if (! tags.contains (tag))
            tags.add (tag);
    tagsBox.clear();
    // The chip row and the input's position both depend on `tags`.
    relayout();
}

juce::String PresetMetaPlate::tagSuggestion() const
{
    // The typed text is trimmed and lowercased before the prefix test.
    const auto typed = tagsBox.getText().trim().toLowerCase();
    if (typed.isEmpty())
        return {};
    // Static, so the factory list is fetched once per process.
    static const auto factoryTags = allFactoryTags(); // sorted; the factory table never changes
    for (const auto& tag : factoryTags)
        if (tag.startsWith (typed) && tag != typed && ! tags.contains (tag))
            return tag;
    return {};
}

void PresetMetaPlate::takeSuggestion()
{
    const auto suggestion = tagSuggestion();
    if (suggestion.isEmpty())
        return;
    // Set without notification, so textEditorTextChanged does not run on top of the commit below.
    tagsBox.setText (suggestion, juce::dontSendNotification);
    commitTagText();
}

//==============================================================================
int PresetMetaPlate::hoverAt (juce::Point<float> p) const
{
    // The test order sets priority. The codes match the `hover` field: 1 SAVE, 2 CANCEL, 4
    // category, 3 add chip, 10 + i chip i.
    if (saveKeyBounds().contains (p))
        return 1;
    if (cancelKeyBounds().contains (p))
        return 2;
    if (categoryFieldBounds().contains (p))
        return 4;
    const auto layout = layoutChips();
    // While adding, the visible input covers the add slot, so the slot gets no hover.
    if (! adding && layout.addSlot.contains (p))
        return 3;
    for (size_t i = 0; i < layout.chips.size(); ++i)
        if (layout.chips[i].contains (p))
            return 10 + (int) i;
    return 0;
}

void PresetMetaPlate::mouseMove (const juce::MouseEvent& e)
{
    const auto now = hoverAt (e.position);
    // Repaints only when the hovered item changes.
    if (now != hover)
    {
        hover = now;
        repaint();
    }
}

void PresetMetaPlate::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    if (saveKeyBounds().contains (p))
        return save();
    if (cancelKeyBounds().contains (p))
        return close();
    if (categoryFieldBounds().contains (p))
        return showCategoryMenu();

    const auto layout = layoutChips();
    for (size_t i = 0; i < layout.chips.size(); ++i)
    {
        if (layout.chips[i].contains (p))
        {
            // Clicking a chip removes its tag. hover is reset because the chips after it shift one
            // place.
            tags.remove ((int) i);
            hover = 0;
            relayout();
            return;
        }
    }

    const auto slot = layout.addSlot;
    if (adding)
    {
        // A click in the row band to the right of the input, where paintAddSlot draws the
        // suggestion, takes it. Other clicks leave adding to textEditorFocusLost.
        if (p.y >= slot.getY() && p.y < slot.getBottom() && p.x >= slot.getRight())
            takeSuggestion();
        return;
    }
    // A click anywhere in the tags well starts adding, not just a click on the chip itself.
    if (slot.contains (p) || tagsFieldBounds().contains (p))
    {
        adding = true;
        // resized runs with adding already true, so the input gets the 120 px slot before it is
        // shown.
        resized();
        tagsBox.setVisible (true);
        tagsBox.grabKeyboardFocus();
        repaint();
    }
}

bool PresetMetaPlate::keyPressed (const juce::KeyPress& key)
{
    // Return and Escape only count without Shift, Ctrl or Alt held. Tab takes the suggestion only
    // while the tag input is shown.
    if (plainKey (key, juce::KeyPress::returnKey))
        save();
    else if (isPlainEscape (key))
        close();
    else if (plainKey (key, juce::KeyPress::tabKey) && adding)
        takeSuggestion();
    return true; // nothing reaches the editor under the plate
}

//==============================================================================
void PresetMetaPlate::textEditorTextChanged (juce::TextEditor& box)
{
    // A comma commits at once. For example, typing "mix," turns "mix" into a chip and clears the
    // input.
    if (&box == &tagsBox && tagsBox.getText().contains (","))
        commitTagText();
    // Repaints every time, because the suggestion and the field highlights depend on the text.
    repaint();
}

void PresetMetaPlate::textEditorReturnKeyPressed (juce::TextEditor& box)
{
    // Return in a non-empty tag input commits the tag; in the other boxes, or in an empty tag
    // input, it saves.
    if (&box == &tagsBox && tagsBox.getText().trim().isNotEmpty())
        commitTagText();
    else
        save();
}

void PresetMetaPlate::textEditorEscapeKeyPressed (juce::TextEditor& box)
{
    // The first Escape in a non-empty tag input only clears it; the next Escape closes the plate.
    if (&box == &tagsBox && tagsBox.getText().isNotEmpty())
    {
        tagsBox.clear();
        repaint();
        return;
    }
    close();
}

void PresetMetaPlate::textEditorFocusLost (juce::TextEditor& box)
{
    // The loss arrives as a posted message: the input may have the focus again by then.
    if (&box != &tagsBox || closing || tagsBox.hasKeyboardFocus (true))
        return;
    // Leaving the tag input commits what was typed, as Return would, then hides the input.
    if (tagsBox.getText().trim().isNotEmpty())
        commitTagText();
    adding = false;
    tagsBox.setVisible (false);
    relayout();
}

//==============================================================================
void PresetMetaPlate::paint (juce::Graphics& g)
{
    const auto whole = getLocalBounds().toFloat();
    // The veil is drawn at 0.6 opacity, which is 153 of 255.
    paintVeiledSnapshot (g, background, whole, colours::veil::plate.withAlpha ((juce::uint8) juce::roundToInt (0.6f * 255.0f)));

    const auto card = cardBounds();
    const auto c = card.getTopLeft();
    paintCardFrame (g, background, whole, card, plateCardStyle (card));
    // Each screw sits 17 px in from its corner: 480 − 17 is 463 and 296 − 17 is 279.
    for (const auto screw : { juce::Point<float> (17, 17), { 463, 17 }, { 17, 279 }, { 463, 279 } })
        paintCardScrew (g, c + screw);

    drawText (g, title.toUpperCase(), c.x + 34.0f, c.y + 24.0f, 18.0f, anchorLeft, font (Face::barlowCondensedBold, 15.0f, 0.16f),
              colours::cream);
    // The divider has the same 412 px span as the wells below it.
    paintDivider (g, { c.x + 34.0f, c.y + 50.0f, 412.0f, 1.0f });

    paintLabelsAndFields (g, c);
    // Uses a fresh layout, the same one that hoverAt and mouseDown compute.
    paintChips (g, layoutChips());

    paintPlateKey (g, cancelKeyBounds(), "CANCEL", hover == 2);
    paintPlateKey (g, saveKeyBounds(), "SAVE", hover == 1, true);
}

// Each label sits 17 px above its well, at 64 against a well at 81.
void PresetMetaPlate::paintLabelsAndFields (juce::Graphics& g, juce::Point<float> c) const
{
    const auto labelFont = font (Face::barlowCondensedSemiBold, 9.0f, 0.3f);
    const std::pair<const char*, juce::Point<float>> labels[] = {
        { "NAME", { 34, 64 } }, { "CATEGORY", { 298, 64 } }, { "TAGS", { 34, 122 } }, { "DESCRIPTION", { 34, 180 } }
    };
    for (const auto& [text, at] : labels)
        drawText (g, text, c.x + at.x, c.y + at.y, 12.0f, anchorLeft, labelFont, mutedColour);

    // The name well lights up only when the name is editable and focused.
    paintFieldWell (g, nameWell + c, editName && nameBox.hasKeyboardFocus (true));
    // The category is not a text box, so its well lights up on hover instead of focus.
    paintFieldWell (g, categoryWell + c, hover == 4);
    paintFieldWell (g, tagsWell + c, tagsBox.hasKeyboardFocus (true));
    paintFieldWell (g, descriptionWell + c, descriptionBox.hasKeyboardFocus (true));

    const auto category = categoryWell + c;
    // The label is looked up with the same clamping that currentValues uses.
    drawText (g, categoryLabels()[juce::jlimit (0, numCategories - 1, categoryIndex)], category.getX() + 10.0f,
              category.getY(), category.getHeight(), anchorLeft, font (Face::barlowCondensedBold, 15.0f, 0.02f), brightColour);
    drawText (g, utf8 ("\xe2\x96\xbe"), category.getRight() - 12.0f, category.getY(), category.getHeight(),
              anchorCentre, font (Face::barlowRegular, 13.0f, 0.0f), amberInk);
}

void PresetMetaPlate::paintChips (juce::Graphics& g, const ChipLayout& layout) const
{
    for (size_t i = 0; i < layout.chips.size(); ++i)
    {
        const auto chip = layout.chips[i];
        // Chip i is hovered when hover is 10 + i, the code that hoverAt returns.
        const bool hovered = hover == 10 + (int) i;
        g.setColour (chipGround);
        g.fillRoundedRectangle (chip, 4.0f);
        g.setColour (whiteAt (hovered ? 0.24f : 0.12f));
        g.drawRoundedRectangle (chip.reduced (0.5f), 4.0f, 1.0f);
        drawText (g, tags[(int) i].toUpperCase(), chip.getX() + 8.0f, chip.getY(), chip.getHeight(), anchorLeft,
                  chipFont(), textColour);
        drawText (g, utf8 ("\xc3\x97"), chip.getRight() - 9.0f, chip.getY(), chip.getHeight(), anchorCentre,
                  font (Face::barlowRegular, 12.0f, 0.0f), hovered ? amberInk : mutedColour);
    }

    // Shows the number of tags left out of the row. For example, 3 hidden tags show as "+3".
    if (layout.hiddenTags > 0)
        drawText (g, "+" + juce::String (layout.hiddenTags), layout.overflow.getCentreX(), layout.overflow.getY(),
                  layout.overflow.getHeight(), anchorCentre, chipFont(), mutedColour);

    paintAddSlot (g, layout.addSlot);
}

// While adding, the slot gets a filled ground and an amber outline under the tag input. Any
// suggestion is drawn 8 px to its right, where mouseDown accepts a click.
void PresetMetaPlate::paintAddSlot (juce::Graphics& g, juce::Rectangle<float> slot) const
{
    if (adding)
    {
        g.setColour (chipGround);
        g.fillRoundedRectangle (slot, 4.0f);
        g.setColour (colours::amber::light.withAlpha ((juce::uint8) 0x73));
        g.drawRoundedRectangle (slot.reduced (0.5f), 4.0f, 1.0f);
        const auto suggestion = tagSuggestion();
        if (suggestion.isNotEmpty())
            drawText (g, utf8 ("\xe2\x87\xa5 ") + suggestion.toUpperCase(), slot.getRight() + 8.0f, slot.getY(),
                      slot.getHeight(), anchorLeft, chipFont(), mutedColour);
        return;
    }

    juce::Path outline, dashed;
    outline.addRoundedRectangle (slot.reduced (0.5f), 4.0f);
    const float dashes[] = { 3.0f, 2.0f };
    // The outline is drawn as 3 px dashes with 2 px gaps.
    juce::PathStrokeType (1.0f).createDashedStroke (dashed, outline, dashes, 2);
    g.setColour (whiteAt (hover == 3 ? 0.35f : 0.2f));
    g.fillPath (dashed);
    drawText (g, addTagLabel(), slot.getCentreX(), slot.getY(), slot.getHeight(), anchorCentre, chipFont(),
              hover == 3 ? textColour : mutedColour);
}
} // namespace tarvo::ui
