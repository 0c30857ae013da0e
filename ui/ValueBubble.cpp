#include "ui/ValueBubble.h"

#include "ui/Fonts.h"
#include "ui/Palette.h"
#include "ui/TextLine.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr int tickMs = 16;          // fade timer period
constexpr float fadeStep = 1.0f / 6.0f; // a full fade takes six ticks
constexpr int typeInWidth = 64;     // width of the type-in field, and of the value slot while it is open
constexpr int bubbleHeight = 27;    // body 22 + pointer 5
constexpr int resultShowMs = 900;   // how long the result of a type-in stays before the fade-out
constexpr int fieldTop = 2, fieldHeight = 18; // inside the 21-px body
constexpr int fieldBorder = 1;                // the field's dark outline
const juce::Colour amberInk { colours::amber::ink };
const juce::Colour amberSelection { colours::amber::light.withAlpha ((juce::uint8) 0x73) };
const juce::Colour bodyTop { colours::bubble::top.withAlpha ((juce::uint8) 0xe8) };
const juce::Colour bodyBottom { colours::bubble::bottom.withAlpha ((juce::uint8) 0xee) };
const juce::Colour nameInk { 0xffd9d3c2 };

juce::Font nameFont() { return font (Face::barlowCondensedSemiBold, 10.0f, 0.14f); }
juce::Font valueFont() { return font (Face::barlowCondensedBold, 12.5f, 0.06f); }

double nowMs() { return juce::Time::getMillisecondCounterHiRes(); }

// An ARGB colour at fade level f: its alpha byte times f, to the nearest byte.
juce::Colour faded (juce::Colour c, float f)
{
    return c.withAlpha ((juce::uint8) juce::jlimit (0, 255, juce::roundToInt ((float) c.getAlpha() * f)));
}

// Black or white at the fraction a of full opacity, at fade level f.
juce::Colour faded (juce::Colour base, float a, float f)
{
    const auto level = a * f;
    const auto byte = level <= 0.0f ? 0 : level >= 1.0f ? 255 : juce::roundToInt (255.0f * level);
    return base.withAlpha ((juce::uint8) byte);
}

void drawLeftCentred (juce::Graphics& g, const juce::Font& f, const juce::String& text, float x, float y,
                      float height)
{
    g.setFont (f);
    g.drawText (text, juce::Rectangle<float> (x, y, textLineWidth (f, text) + 4.0f, height),
                juce::Justification::centredLeft, false);
}

// The field's top indent that centres the digits of font in the field: the editor sets a line's
// baseline one ascent below its top, and the digits stand on the baseline.
int digitsCentringIndent (const juce::Font& f)
{
    juce::GlyphArrangement digits;
    digits.addLineOfText (f, "0123456789", 0.0f, 0.0f);
    const auto box = digits.getBoundingBox (0, -1, true); // around the baseline at y = 0
    const auto baseline = (float) fieldHeight / 2.0f - box.getCentreY();
    return juce::roundToInt (baseline - f.getAscent()) - fieldBorder;
}

bool containsDigit (const juce::String& text)
{
    for (auto c : text)
        if (juce::CharacterFunctions::isDigit (c))
            return true;
    return false;
}

// Whether typed text names a value of the parameter: it holds a digit, or it is a word the
// parameter reads back as the same word (such as "Off" on a filter that shows "Off"). A text
// reader that turns any other word into 0 would otherwise set the lowest value.
bool typedTextNamesValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    if (containsDigit (text))
        return true;
    const auto read = juce::jlimit (0.0f, 1.0f, parameter.getValueForText (text));
    return parameter.getText (read, 1024).trim().equalsIgnoreCase (text.trim());
}
} // namespace

ValueBubble::ValueBubble() : GatedTimer (this)
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlwaysOnTop (true);
}

ValueBubble::~ValueBubble()
{
    if (editor != nullptr)
    {
        editor->onReturnKey = nullptr;
        editor->onEscapeKey = nullptr;
        editor->onFocusLost = nullptr;
    }
}

void ValueBubble::show (juce::Component& source, juce::Rectangle<float> area, const juce::String& newName,
                        const juce::String& newValue)
{
    if (isTyping())
        return;
    name = newName;
    value = newValue;
    placeOver (source, area);
    targetAlpha = 1.0f;
    hideAt = 0.0;
    setVisible (true);
    toFront (false);
    startTimer (tickMs);
    repaint();
}

void ValueBubble::hideAfter (int milliseconds)
{
    if (isTyping())
        return;
    hideAt = nowMs() + milliseconds;
}

float ValueBubble::nameWidth() const { return textLineWidth (nameFont(), name); }

void ValueBubble::placeOver (juce::Component& source, juce::Rectangle<float> area)
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return;

    const auto r = parent->getLocalArea (&source, area.toNearestInt()).toFloat();
    const auto v = isTyping() ? (float) typeInWidth : textLineWidth (valueFont(), value);
    const auto w = nameWidth() + 6.0f + v + 18.0f;
    const auto h = (float) bubbleHeight;

    auto x = r.getCentreX() - w / 2.0f;
    if (x < 2.0f)
        x = 2.0f;
    else if (x > (float) parent->getWidth() - w - 2.0f)
        x = (float) parent->getWidth() - w - 2.0f;
    const auto y = juce::jmax (2.0f, r.getY() - 32.0f);

    setBounds (juce::Rectangle<float> (x, y, w, h).getSmallestIntegerContainer());
}

juce::Rectangle<int> ValueBubble::fieldBounds() const
{
    return { juce::roundToInt (nameWidth() + 15.0f), fieldTop, typeInWidth, fieldHeight };
}

void ValueBubble::typeIn (juce::Component& source, juce::Rectangle<float> area,
                          juce::RangedAudioParameter& parameter)
{
    closeEditor (false);

    typedParam = &parameter;
    name = parameter.getName (40);
    value = {};

    editor = std::make_unique<juce::TextEditor>();
    editor->setFont (valueFont());
    editor->setColour (juce::TextEditor::backgroundColourId, colours::plate::bottom);
    editor->setColour (juce::TextEditor::textColourId, amberInk);
    editor->setColour (juce::TextEditor::highlightColourId, amberSelection);
    editor->setColour (juce::TextEditor::highlightedTextColourId, amberInk.brighter (0.3f));
    editor->setColour (juce::CaretComponent::caretColourId, amberInk);
    editor->setColour (juce::TextEditor::outlineColourId, juce::Colours::black);
    editor->setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::black);
    editor->setJustification (juce::Justification::topLeft); // vertical place: the indent below
    editor->setBorder (juce::BorderSize<int> (fieldBorder));
    editor->setIndents (3, digitsCentringIndent (valueFont()));
    editor->setText (parameter.getCurrentValueAsText().upToFirstOccurrenceOf (" ", false, false), false);

    editor->onReturnKey = [this] { closeEditor (true); };
    editor->onEscapeKey = [this] { closeEditor (false); };
    editor->onFocusLost = [this] { closeEditor (true); };

    addAndMakeVisible (*editor);
    setInterceptsMouseClicks (true, true);

    placeOver (source, area);
    hideAt = 0.0;
    alpha = targetAlpha = 1.0f;
    setVisible (true);
    toFront (true);
    editor->setBounds (fieldBounds());
    editor->grabKeyboardFocus();
    editor->selectAll();
    startTimer (tickMs);
    repaint();
}

void ValueBubble::closeEditor (bool commit)
{
    if (editor == nullptr)
        return;

    const auto text = editor->getText().trim();

    // This runs inside the field's own key or focus callback: the field is let go and silenced
    // first (hiding it moves the focus, which would call back in here and commit an Escape), and
    // deleted once the callback has returned.
    std::shared_ptr<juce::TextEditor> field (editor.release());
    field->onReturnKey = nullptr;
    field->onEscapeKey = nullptr;
    field->onFocusLost = nullptr;
    field->setVisible (false);
    juce::MessageManager::callAsync ([field] {});

    auto* parameter = std::exchange (typedParam, nullptr);
    setInterceptsMouseClicks (false, false);

    if (parameter != nullptr)
    {
        if (commit && text.isNotEmpty())
            commitTypedText (*parameter, text);
        value = parameter->getCurrentValueAsText();
    }

    repaint();
    hideAt = nowMs() + resultShowMs;
}

void ValueBubble::commitTypedText (juce::RangedAudioParameter& parameter, const juce::String& text)
{
    // Text that names no value (a word this parameter does not know) changes nothing, like Escape.
    if (! typedTextNamesValue (parameter, text))
        return;

    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter.getValueForText (text)));
    parameter.endChangeGesture();
}

void ValueBubble::resized()
{
    if (editor != nullptr)
        editor->setBounds (fieldBounds());
}

void ValueBubble::timerCallback()
{
    if (hideAt > 0.0 && nowMs() >= hideAt)
    {
        hideAt = 0.0;
        targetAlpha = 0.0f;
    }

    const auto before = alpha;
    if (alpha < targetAlpha)
        alpha = juce::jmin (targetAlpha, alpha + fadeStep);
    else if (alpha > targetAlpha)
        alpha = juce::jmax (targetAlpha, alpha - fadeStep);
    if (alpha != before)
        repaint();

    if (alpha <= 0.0f && targetAlpha <= 0.0f)
    {
        setVisible (false);
        stopTimer();
    }
}

void ValueBubble::paint (juce::Graphics& g)
{
    const auto f = alpha;
    const auto w = juce::jmax ((float) getWidth() - 1.0f, 0.0f);
    const auto h = juce::jmax (juce::jmax ((float) getHeight() - 5.0f, 0.0f) - 1.0f, 0.0f);
    const auto cx = w / 2.0f + 0.5f;

    juce::Path body;
    body.addRoundedRectangle (0.5f, 0.5f, w, h, 4.0f);
    juce::Path pointer;
    pointer.addTriangle (cx - 4.5f, h, cx + 4.5f, h, cx, h + 5.0f);

    juce::Path shadow;
    shadow.addRoundedRectangle (0.5f, 2.5f, w, h, 4.0f);
    g.setColour (faded (juce::Colours::black, 0.35f, f));
    g.fillPath (shadow);

    g.setGradientFill (juce::ColourGradient (faded (bodyTop, f), 0.0f, 0.5f, faded (bodyBottom, f), 0.0f,
                                             h + 0.5f, false));
    g.fillPath (body);
    g.setColour (faded (colours::bubble::bottom, f));
    g.fillPath (pointer);
    g.setColour (faded (colours::bubble::rim, f));
    g.strokePath (body, juce::PathStrokeType (1.0f));
    g.setColour (faded (juce::Colours::white, 0.22f, f));
    g.fillRect (juce::Rectangle<float> (3.5f, 1.5f, w - 6.0f, 1.0f));

    const auto nf = nameFont();
    g.setColour (faded (juce::Colours::black, 0.6f, f));
    drawLeftCentred (g, nf, name, 9.0f, -0.5f, h);
    g.setColour (faded (nameInk, f));
    drawLeftCentred (g, nf, name, 9.0f, 0.5f, h);

    if (isTyping())
        return;

    const auto vf = valueFont();
    const auto x0 = nameWidth() + 15.0f;
    g.setColour (faded (colours::amber::light.withAlpha ((juce::uint8) 0x22), f));
    for (const auto& at : { juce::Point<float> (x0 - 1.0f, 0.5f), { x0 + 1.0f, 0.5f }, { x0, -0.5f }, { x0, 1.5f } })
        drawLeftCentred (g, vf, value, at.x, at.y, h);
    g.setColour (faded (amberInk, f));
    drawLeftCentred (g, vf, value, x0, 0.5f, h);
}
} // namespace tarvo::ui
