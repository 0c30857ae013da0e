/*
 * A three-step overlay guide. It shows a blurred snapshot of the parent under a veil, with a
 * glowing hole over the step's area and a card holding the step's title, body, start-up tick and
 * two keys. step (1..numSteps) drives everything: card, key bounds, hole and text are recomputed
 * from it on each paint and event. So next and back only change step, re-place the tick and
 * repaint. The guide keeps keyboard focus and swallows every key; a click outside the card
 * dismisses it through dismissLater.
 */
#include "editor/QuickGuide.h"

#include "base/SettingsStore.h"
#include "ui/Fonts.h"
#include "ui/OverlayFrame.h"
#include "ui/Palette.h"
#include "ui/Shadows.h"
#include "ui/TextLine.h"
#include "ui/TextPainters.h"

namespace
{
constexpr float cardWidth = 300.0f;
constexpr float textWidth = cardWidth - 40.0f; // the body text's width inside the card
constexpr float bodyTop = 74.0f;               // header, dots and title above the body
// Below the body: gap 14, tick 22, line 1, gap 12, keys 28, bottom 18.
constexpr float belowBody = 14.0f + 22.0f + 1.0f + 12.0f + 28.0f + 18.0f;
constexpr float edgeMargin = 8.0f; // the card stays this far inside the guide
// Keys are 28 px tall, with their bottom 18 px above the card's bottom (46 - 28).
constexpr float keyHeight = 28.0f, keyBottom = 46.0f;
const juce::Colour veil { tarvo::ui::colours::veil::guide };
const juce::Colour amber { tarvo::ui::colours::amber::ink };
const juce::Colour bodyGrey { tarvo::ui::colours::text::body };
const juce::Colour labelGrey { tarvo::ui::colours::text::label };
const juce::Colour tickBoxGround { 0x59000000 };
const juce::Colour tickBoxShade { 0x80000000 };
const juce::Colour stepDotAhead { 0x33ffffff }; // the dot of a step not reached yet
const juce::Colour keysRule { 0x1fffffff };     // the rule over the tick and the keys

juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

struct Step
{
    const char* title;
    const char* body; // UTF-8
    const char* primary;
    float primaryWidth;
    const char* secondary; // UTF-8
};

const Step& stepInfo (int step)
{
    static const Step steps[] = {
        { "TURN INPUT TO COMPRESS",
          "There is no threshold. Turn INPUT up until the needle shows the gain reduction you want. "
          "Vocals: 5\xe2\x80\x93" "7 dB. Drum bus: 3\xe2\x80\x93" "5 dB.",
          "NEXT", 62.0f, "SKIP GUIDE" },
        { "SET THE LEVEL WITH OUTPUT",
          "Bring the level back with OUTPUT. Tip: hold SHIFT and drag INPUT. OUTPUT moves the other way, "
          "so loudness stays the same.",
          "NEXT", 62.0f, "BACK" },
        { "SHAPE IT: RATIO, ATTACK, RELEASE",
          "Higher RATIO = harder. ATTACK and RELEASE: 7 is fastest, like the hardware. Try ALL for the "
          "famous smash. Pick an era with the ERA switch.",
          "START", 70.0f, "\xe2\x98\xb0 \xe2\x86\x92 QUICK GUIDE TO SEE AGAIN" },
    };
    // step is clamped to 1..numSteps, then made 0-based; a step of 0 shows the first entry.
    return steps[juce::jlimit (1, QuickGuide::numSteps, step) - 1];
}

const juce::StringArray& keywords()
{
    // "harder." is listed with its dot and "7" as a bare digit, so both are picked out as written.
    static const juce::StringArray list { "INPUT", "OUTPUT", "SHIFT", "RATIO", "ATTACK", "RELEASE",
                                          "ALL",   "ERA",    "7",     "harder." };
    return list;
}

bool isPickedOut (const juce::String& word, int index)
{
    auto trimmed = word;
    // Trailing full stops, commas and colons are stripped, and a word matches with or without
    // them. "INPUT." is picked out as "INPUT", and "dB." as "dB" when it is not the first word.
    while (trimmed.endsWithChar ('.') || trimmed.endsWithChar (',') || trimmed.endsWithChar (':'))
        trimmed = trimmed.dropLastCharacters (1);
    return keywords().contains (trimmed) || keywords().contains (word)
           || word.containsChar ((juce::juce_wchar) 0x2013) // en dash: a range such as 5–7
           || (trimmed == "dB" && index > 0);
}

// The heading at 24 px, made smaller only where it would run out of the card (step 3's title is
// wider than the card's text column at full size).
juce::Font titleFont (const juce::String& title, float width)
{
    constexpr float size = 24.0f, tracking = 0.02f;
    const auto full = tarvo::ui::font (tarvo::ui::Face::barlowCondensedBlack, size, tracking);
    const float measured = tarvo::ui::textLineWidth (full, title);
    // Shrinks in proportion to the overflow: a title measuring 300 px in a 260 px column is set at
    // 24 × 260 / 300 = 20.8.
    return measured <= width ? full : tarvo::ui::font (tarvo::ui::Face::barlowCondensedBlack, size * width / measured, tracking);
}

bool hasNoModifiers (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Only Shift, Ctrl and Alt are checked here.
    return ! mods.isShiftDown() && ! mods.isCtrlDown() && ! mods.isAltDown();
}
} // namespace

//==============================================================================
QuickGuide::Tick::Tick() : juce::Button ("SHOW AT START-UP")
{
    setComponentID ("showAtStartup");
    setClickingTogglesState (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The guide keeps the keyboard: Return must step the guide, not toggle the tick.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // The stored choice is read at construction, so the tick opens showing it; onClick writes it
    // back and saves at once.
    setToggleState (tarvo::settings::getBoolValue ("quickStartAtStartup", false), juce::dontSendNotification);
    onClick = [this]
    {
        tarvo::settings::setValue ("quickStartAtStartup", getToggleState());
        tarvo::settings::saveIfNeeded();
    };
}

void QuickGuide::Tick::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    // Centres the 13 px box vertically.
    const float y = (float) getHeight() / 2.0f - 6.5f;
    juce::Path box;
    box.addRoundedRectangle (2.0f, y, 13.0f, 13.0f, 3.0f);
    g.setColour (tickBoxGround);
    g.fillPath (box);
    tarvo::ui::innerShadow (g, box, tickBoxShade, 0.0f, 1.0f, 2.0f);
    g.setColour (juce::Colours::white.withAlpha (highlighted ? 0.32f : 0.2f));
    g.drawRoundedRectangle (2.5f, y + 0.5f, 12.0f, 12.0f, 3.0f, 1.0f);

    if (getToggleState())
    {
        juce::Path check;
        check.startNewSubPath (5.0f, y + 7.0f);
        check.lineTo (7.6f, y + 9.8f);
        check.lineTo (12.2f, y + 3.2f);
        g.setColour (amber);
        g.strokePath (check, juce::PathStrokeType (1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
    tarvo::ui::drawText (g, getButtonText(), 23.0f, 0.0f, (float) getHeight(), 0, tarvo::ui::font (tarvo::ui::Face::barlowCondensedSemiBold, 10.0f, 0.18f),
                         highlighted ? amber : bodyGrey);
}

//==============================================================================
QuickGuide::QuickGuide (juce::Image backgroundImage, std::array<juce::Rectangle<float>, 3> guideAreas)
    : background (std::move (backgroundImage)), areas (guideAreas)
{
    addAndMakeVisible (tick);
    // Without focus, keyPressed would never see Return, Escape or the arrow keys.
    setWantsKeyboardFocus (true);
}

QuickGuide& QuickGuide::showOver (juce::Component& parent, std::array<juce::Rectangle<float>, 3> guideAreas)
{
    // The snapshot is taken before the guide opens, so it shows the parent without the guide.
    auto* guide = new QuickGuide (tarvo::ui::makeBlurredSnapshot (parent), guideAreas);
    tarvo::ui::openOverlay (parent, *guide);
    return *guide;
}

void QuickGuide::next()
{
    // On the last step the primary key (START) closes the guide.
    if (step == numSteps)
    {
        dismiss();
        return;
    }
    ++step;
    layoutTick();
    repaint();
}

void QuickGuide::back()
{
    // back does nothing on step 1, where the secondary key skips instead.
    if (step == 1)
        return;
    --step;
    layoutTick();
    repaint();
}

void QuickGuide::dismiss() { tarvo::ui::dismissLater (*this); }

juce::TextLayout QuickGuide::stepText (float width) const
{
    juce::AttributedString text;
    text.setJustification (juce::Justification::left);
    text.setWordWrap (juce::AttributedString::byWord);
    text.setLineSpacing (3.0f);
    const auto bodyFont = tarvo::ui::font (tarvo::ui::Face::barlowRegular, 14.0f, 0.0f);
    const auto words = juce::StringArray::fromTokens (utf8 (stepInfo (step).body), " ", {});
    // Each word is appended with its trailing space, except the last, and coloured by whether it
    // is picked out at its index.
    for (int i = 0; i < words.size(); ++i)
        text.append (i + 1 < words.size() ? words[i] + " " : words[i], bodyFont,
                     isPickedOut (words[i], i) ? amber : bodyGrey);

    juce::TextLayout layout;
    layout.createLayout (text, width);
    return layout;
}

// Measured at textWidth, which equals paintContents' innerWidth (300 - 40), so card height and
// drawn text agree.
float QuickGuide::stepTextHeight() const { return stepText (textWidth).getHeight(); }

tarvo::ui::CardStyle QuickGuide::cardStyle (juce::Rectangle<float> card)
{
    tarvo::ui::CardStyle style;
    style.shadowColour = tarvo::ui::colours::shadow::deep;
    style.shadowDy = 12.0f;
    style.shadowRadius = 30.0f;
    style.sheenEnd = { card.getX() + 0.13f * card.getWidth(), card.getY() + 0.36f * card.getHeight() };
    return style;
}

juce::Rectangle<float> QuickGuide::cardBounds() const
{
    const auto a = areas[(size_t) step - 1];
    const float height = bodyTop + stepTextHeight() + belowBody;
    // The step-3 card sits 24 px left of its area; the others sit 34 px right of theirs.
    const float wanted = step == 3 ? a.getX() - 24.0f - cardWidth : a.getRight() + 34.0f;
    // x is kept at least 8 and at most width - 300 - 8. In a 700 px guide, an area ending at 400
    // wants x 434 and gets 392.
    const float x = wanted < edgeMargin ? edgeMargin : std::min ((float) getWidth() - cardWidth - edgeMargin, wanted);
    const float centred = a.getCentreY() - height / 2.0f;
    // y centres the card on the area, clamped to 8..height - card - 8; when the card is taller
    // than the guide, it stays at 8.
    const float y = centred < edgeMargin
                        ? edgeMargin
                        : std::min (std::max ((float) getHeight() - height - edgeMargin, edgeMargin), centred);
    return { x, y, cardWidth, height };
}

juce::Rectangle<float> QuickGuide::primaryBounds() const
{
    const auto card = cardBounds();
    const float w = stepInfo (step).primaryWidth;
    return { card.getRight() - 20.0f - w, card.getBottom() - keyBottom, w, keyHeight };
}

juce::Rectangle<float> QuickGuide::secondaryBounds() const
{
    const auto card = cardBounds();
    // Width 300 - 50 - primaryWidth: for a 62 px key that is 188, leaving 10 px between the two
    // keys.
    return { card.getX() + 20.0f, card.getBottom() - keyBottom, card.getWidth() - 50.0f - stepInfo (step).primaryWidth,
             keyHeight };
}

juce::String QuickGuide::secondaryLabel() const { return utf8 (stepInfo (step).secondary); }
juce::String QuickGuide::primaryLabel() const { return stepInfo (step).primary; }

void QuickGuide::layoutTick()
{
    const auto card = cardBounds();
    // The tick sits 6 px below the body, whose height changes per step, so the tick is re-placed
    // on every step change and resize.
    tick.setBounds (juce::Rectangle<float> (card.getX() + 18.0f, card.getY() + bodyTop + stepTextHeight() + 6.0f, 150.0f,
                                            22.0f)
                        .toNearestInt());
}

juce::Path QuickGuide::highlight() const
{
    const auto a = areas[(size_t) step - 1];
    juce::Path hole;
    if (step == 3)
    {
        // Step 3's area gets a rounded rectangle 14 px larger on each side; the size guard keeps
        // both sides non-negative.
        const auto grown = a.expanded (14.0f);
        hole.addRoundedRectangle (grown.withSize (std::max (grown.getWidth(), 0.0f), std::max (grown.getHeight(), 0.0f)),
                                  16.0f);
    }
    else
    {
        // The other steps get a circle of diameter larger side + 26; a 40 × 30 area gives 66.
        const float d = std::max (a.getWidth(), a.getHeight()) + 26.0f;
        hole.addRoundedRectangle (a.getCentreX() - d / 2.0f, a.getCentreY() - d / 2.0f, d, d, d / 2.0f);
    }
    return hole;
}

void QuickGuide::mouseMove (const juce::MouseEvent& e)
{
    const bool onPrimary = primaryBounds().contains (e.position);
    // On step 3 the secondary text is a hint only, so it neither hovers nor clicks.
    const bool onSecondary = step <= 2 && secondaryBounds().contains (e.position);
    // Repaints only when a hover state actually changes.
    if (onPrimary != primaryHover || onSecondary != secondaryHover)
    {
        primaryHover = onPrimary;
        secondaryHover = onSecondary;
        repaint();
    }
}

void QuickGuide::mouseDown (const juce::MouseEvent& e)
{
    // The primary key is tested first. Clicks inside the card that miss both keys do nothing.
    if (primaryBounds().contains (e.position))
        next();
    else if (step <= 2 && secondaryBounds().contains (e.position))
        step == 1 ? dismiss() : back(); // SKIP GUIDE : BACK
    else if (! cardBounds().contains (e.position))
        dismiss(); // the highlighted control included: the guide keeps the click
}

void QuickGuide::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat();
    const auto hole = highlight();
    juce::Path outside;
    outside.addRectangle (area);
    outside.addPath (hole);
    // Even-odd filling excludes the hole, so the snapshot and veil paint around it and the hole
    // itself is left unpainted.
    outside.setUsingNonZeroWinding (false);

    if (background.isValid())
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (outside);
        tarvo::ui::paintSnapshot (g, background, area);
    }
    g.setColour (veil);
    g.fillPath (outside);

    g.setColour (tarvo::ui::colours::amber::light.withAlpha ((juce::uint8) 0x0f));
    // Four wide, faint strokes overlap into a soft glow, then a sharp 1.5 px line traces the edge.
    for (const float width : { 8.0f, 6.0f, 4.0f, 2.0f })
        g.strokePath (hole, juce::PathStrokeType (width));
    g.setColour (tarvo::ui::colours::amber::ink.withAlpha ((juce::uint8) 0xab));
    g.strokePath (hole, juce::PathStrokeType (1.5f));

    const auto card = cardBounds();
    tarvo::ui::paintCardFrame (g, background, area, card, cardStyle (card));
    paintContents (g, card);
}

void QuickGuide::paintContents (juce::Graphics& g, juce::Rectangle<float> card) const
{
    using tarvo::ui::drawText;
    using tarvo::ui::font;
    using tarvo::ui::Face;
    const float x0 = card.getX() + 20.0f, top = card.getY(), innerWidth = card.getWidth() - 40.0f;

    drawText (g, "QUICK GUIDE " + utf8 ("\xc2\xb7 ") + juce::String (step) + " / 3", x0, top + 16.0f, 14.0f, 0,
              font (Face::barlowCondensedSemiBold, 9.5f, 0.3f), labelGrey);
    for (int i = 0; i < numSteps; ++i)
    {
        g.setColour (i < step ? tarvo::ui::colours::amber::light : stepDotAhead);
        // Dots for steps reached are amber; they sit 11 px apart, starting 50 px from the card's
        // right edge.
        g.fillEllipse (card.getRight() - 50.0f + 11.0f * (float) i, top + 20.0f, 6.0f, 6.0f);
    }
    drawText (g, stepInfo (step).title, x0, top + 38.0f, 28.0f, 0, titleFont (stepInfo (step).title, innerWidth),
              tarvo::ui::colours::cream);

    const auto body = stepText (innerWidth);
    body.draw (g, { x0, top + bodyTop, innerWidth, body.getHeight() + 4.0f });
    g.setColour (keysRule);
    // The rule sits 36 px below the body: the 14 px gap plus the 22 px tick counted in belowBody.
    g.fillRect (x0, top + bodyTop + body.getHeight() + 36.0f, innerWidth, 1.0f);

    // Step 3's secondary text is greyed as a non-interactive hint.
    const auto secondaryColour = step == 3 ? labelGrey : secondaryHover ? amber : bodyGrey;
    drawText (g, secondaryLabel(), x0, card.getBottom() - keyBottom, keyHeight, 0, font (Face::barlowCondensedSemiBold, 10.0f, 0.18f), secondaryColour);
    tarvo::ui::paintPlateKey (g, primaryBounds(), primaryLabel(), primaryHover);
}

bool QuickGuide::keyPressed (const juce::KeyPress& key)
{
    if (hasNoModifiers (key))
    {
        const int code = key.getKeyCode();
        if (code == juce::KeyPress::escapeKey)
            dismiss();
        else if (code == juce::KeyPress::returnKey || code == juce::KeyPress::rightKey)
            next();
        else if (code == juce::KeyPress::leftKey)
            back();
    }
    // Keys with modifiers are swallowed too, even though nothing acts on them.
    return true; // no key reaches the editor while the guide is up
}

// The card's clamping depends on the guide's size, so a resize moves the tick with it.
void QuickGuide::resized() { layoutTick(); }
