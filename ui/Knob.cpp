#include "ui/Knob.h"

#include "ui/DeviceSprite.h"
#include "ui/ImagePixels.h"
#include "ui/KnobPointer.h"
#include "ui/KnobTexture.h"
#include "ui/ValueBubble.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
constexpr float travelPixels = 200.0f;  // a drag this long moves the knob through its whole travel
constexpr float wheelStep = 0.04f;      // travel per wheel event
constexpr int bubbleHoldMs = 700;       // the bubble stays this long after a touch ends
constexpr int maxNameLength = 40;
constexpr float textureSideInRadii = 3.8f; // the texture carries the skirt and cast shadow beyond the face

const juce::String typeInHint = juce::String::fromUTF8 (" \xc2\xb7 Ctrl+click to type a value");

bool parentDisabled (const juce::Component& c)
{
    const auto* parent = c.getParentComponent();
    return parent != nullptr && ! parent->isEnabled();
}

// The physical pixel scale, up to the next quarter step, within 1..8.
float quantisedPixelScale (juce::Graphics& g)
{
    const auto physical = g.getInternalContext().getPhysicalPixelScaleFactor();
    return juce::jlimit (1.0f, 8.0f, std::ceil (physical * 4.0f - 0.01f) * 0.25f);
}
} // namespace

Knob::Knob (juce::RangedAudioParameter& p, juce::UndoManager* um, float r)
    : param (p),
      undoManager (um),
      attachment (p,
                  [this] (float value)
                  {
                      const auto& range = param.getNormalisableRange();
                      position = range.convertTo0to1 (range.snapToLegalValue (value));
                      repaint();
                  },
                  um),
      radius (r)
{
    getProperties().set ("paramId", param.getParameterID());
    const auto side = (int) std::nearbyint (2.0f * (1.9f * radius + 2.0f)); // halves to even
    setSize (side, side);
    attachment.sendInitialUpdate();
}

Knob::~Knob()
{
    // Gone mid-drag (its panel rebuilt or the editor closed): the mouse-up never comes.
    if (dragging)
        attachment.endGesture();
}

void Knob::setDetent (juce::RangedAudioParameter& detent, const juce::String& label, float zone, float lo, float hi,
                      juce::UndoManager* um)
{
    detentParam = &detent;
    detentLabel = label;
    detentZone = zone;
    const auto& range = param.getNormalisableRange();
    detentLow = range.convertTo0to1 (range.snapToLegalValue (lo));
    detentHigh = range.convertTo0to1 (range.snapToLegalValue (hi));
    detentAttachment = std::make_unique<juce::ParameterAttachment> (detent, [this] (float) { repaint(); }, um);
}

void Knob::setLook (juce::Point<float> newPanelPosition, int newStyle, std::function<int()> newEraProvider)
{
    panelPosition = newPanelPosition;
    style = newStyle;
    eraProvider = std::move (newEraProvider);
    texture = {};
    repaint();
}

float Knob::valueAt (float normalised) const
{
    const auto& range = param.getNormalisableRange();
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, normalised)));
}

//==============================================================================
void Knob::beginLinkedGesture()
{
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();
    param.beginChangeGesture();
    linkedGestureActive = true;
}

void Knob::nudge (float delta)
{
    const auto& range = param.getNormalisableRange();
    const auto current = valueAt (position);
    const auto next = juce::jlimit (range.start, range.end, current + delta);
    attachment.setValueAsPartOfGesture (next);
    if (onChange)
        onChange (current, next, false);
}

void Knob::endLinkedGesture()
{
    if (! linkedGestureActive)
        return;
    param.endChangeGesture();
    linkedGestureActive = false;
}

//==============================================================================
void Knob::setNormalised (float p, bool partOfGesture)
{
    auto c = juce::jlimit (0.0f, 1.0f, p);
    if (steps > 1)
        c = std::nearbyint ((float) (steps - 1) * c) / (float) (steps - 1); // halves to even

    const auto next = valueAt (c);
    const auto old = valueAt (position);
    if (partOfGesture)
        attachment.setValueAsPartOfGesture (next);
    else
        attachment.setValueAsCompleteGesture (next);
    if (onChange)
        onChange (old, next, ! partOfGesture);
}

bool Knob::detentIsOn() const { return detentParam != nullptr && detentParam->getValue() > 0.5f; }

void Knob::setDetentParameter (bool on)
{
    if (detentAttachment != nullptr)
        detentAttachment->setValueAsCompleteGesture (on ? 1.0f : 0.0f);
}

void Knob::setDetentPosition (float t, bool partOfGesture)
{
    t = juce::jlimit (0.0f, 1.0f, t);
    const auto wantOn = t < detentZone * 0.5f;
    if (wantOn != detentIsOn())
        setDetentParameter (wantOn); // its own undo step, also in the middle of a drag
    if (! wantOn)
    {
        const auto share = juce::jmax (0.0f, (t - detentZone) / (1.0f - detentZone));
        setNormalised (detentLow + share * (detentHigh - detentLow), partOfGesture);
    }
    repaint();
}

float Knob::detentPosition() const
{
    if (detentParam == nullptr)
        return position;
    if (detentIsOn())
        return 0.0f;
    const auto share = juce::jlimit (0.0f, 1.0f, (position - detentLow) / (detentHigh - detentLow));
    return detentZone + (1.0f - detentZone) * share;
}

juce::Rectangle<float> Knob::faceBounds() const
{
    return juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (getLocalBounds().toFloat().getCentre());
}

//==============================================================================
void Knob::showBubble()
{
    if (bubble == nullptr || bubble->isTyping())
        return;
    const auto text = detentIsOn() ? detentLabel : param.getCurrentValueAsText();
    bubble->show (*this, faceBounds(), param.getName (maxNameLength), text);
}

void Knob::scheduleBubbleHide()
{
    if (bubble != nullptr)
        bubble->hideAfter (bubbleHoldMs);
}

bool Knob::ignoresClicks (const juce::MouseEvent& e) const
{
    return e.mods.isRightButtonDown() || ! isEnabled() || parentDisabled (*this);
}

void Knob::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    if (ignoresClicks (e))
        return; // right clicks belong to the editor's control menu

    if (e.mods.isCtrlDown() && bubble != nullptr && (! onLinkedDelta || ! e.mods.isShiftDown()))
    {
        bubble->typeIn (*this, faceBounds(), param);
        return;
    }

    dragging = true;
    if (onDragStart)
        onDragStart();
    attachment.beginGesture();
    lastMouseY = e.position.y;
    dragPosition = detentParam != nullptr ? detentPosition() : position;
    showBubble();
}

void Knob::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
        return;

    const auto delta = lastMouseY - e.position.y; // upwards positive
    lastMouseY = e.position.y;

    const auto linkable = static_cast<bool> (onLinkedDelta);
    const auto linkMode = linkable && e.mods.isShiftDown();
    const auto fine = linkable ? e.mods.isCtrlDown() : e.mods.isShiftDown();

    const auto before = valueAt (position);
    const auto span = fine ? travelPixels * fineFactor : travelPixels;
    dragPosition = juce::jlimit (0.0f, 1.0f, dragPosition + delta / span);

    if (detentParam != nullptr)
        setDetentPosition (dragPosition, true);
    else
        setNormalised (dragPosition, true);

    if (linkMode)
    {
        // The attachment has already updated position: on the message thread it calls back at once.
        const auto diff = valueAt (position) - before;
        if (diff != 0.0f)
            onLinkedDelta (diff);
    }
    showBubble();
}

void Knob::mouseUp (const juce::MouseEvent&)
{
    if (! dragging)
        return;
    dragging = false;
    attachment.endGesture();
    if (onDragEnd)
        onDragEnd();
    scheduleBubbleHide();
}

void Knob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (ignoresClicks (e))
        return;

    const auto old = valueAt (position);
    const auto next = valueAt (param.getDefaultValue());
    attachment.setValueAsCompleteGesture (next);
    if (onChange)
        onChange (old, next, true);
    if (detentParam != nullptr)
        setDetentParameter (detentParam->getDefaultValue() > 0.5f);
    showBubble();
    scheduleBubbleHide();
}

void Knob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;
    if (! isEnabled() || parentDisabled (*this))
    {
        juce::Component::mouseWheelMove (e, wheel); // the parent scrolls
        return;
    }

    // One event moves exactly one step, whatever its size.
    const auto step = steps >= 2 ? 1.0f / (float) (steps - 1)
                                 : (e.mods.isShiftDown() ? wheelStep / fineFactor : wheelStep);
    const auto direction = wheel.deltaY > 0.0f ? 1.0f : -1.0f;
    if (detentParam != nullptr)
        setDetentPosition (wheelTravelTarget (direction * step), false);
    else
        setNormalised (position + direction * step, false);
    showBubble();
    scheduleBubbleHide();
}

float Knob::wheelTravelTarget (float move) const
{
    const auto from = detentPosition();
    const auto to = from + move;
    if (to >= detentZone)
        return to;
    // The zone is wider than a wheel step: a step that would end inside it lands on the zone's end
    // (detent off, the lowest value), the next one down on 0 (detent on), and one up from 0 on the
    // zone's end again. Plain steps would hold the knob at either end of the zone for ever.
    constexpr float tolerance = 1.0e-4f; // position read back through the parameter's range
    if (move > 0.0f || from > detentZone + tolerance)
        return detentZone;
    return 0.0f;
}

bool Knob::hitTest (int x, int y)
{
    const auto dx = (float) x - (float) getWidth() / 2.0f;
    const auto dy = (float) y - (float) getHeight() / 2.0f;
    return std::hypot (dx, dy) <= radius + 2.0f; // the square's corners fall through
}

juce::String Knob::getTooltip()
{
    const auto tip = juce::SettableTooltipClient::getTooltip();
    return tip.isEmpty() ? tip : tip + typeInHint;
}

//==============================================================================
void Knob::renderTextureIfStale (float pixelScale, int era)
{
    if (texture.isValid() && juce::approximatelyEqual (pixelScale, textureScale) && era == textureEra)
        return;
    textureEra = era;
    textureScale = pixelScale;
    texture = renderKnobTexture (makeKnobLook (panelPosition.x, panelPosition.y, radius, era, style), pixelScale);
}

void Knob::paint (juce::Graphics& g)
{
    renderTextureIfStale (quantisedPixelScale (g), eraProvider ? eraProvider() : 1);

    const auto centre = getLocalBounds().toFloat().getCentre();
    const auto side = textureSideInRadii * radius;
    const auto body = juce::Rectangle<float> (side, side).withCentre (centre);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // The texture resampled into place is blitted from a sprite: its look comes from the knob's
    // panel position, radius, era and style, its pixels from the texture's scale.
    juce::String bodyKey ("knob:");
    bodyKey << panelPosition.x << ',' << panelPosition.y << ',' << radius << ',' << textureEra << ',' << style << ','
            << textureScale;
    if (hasPixels (texture)) // a failed texture draws no body
        drawSprite (g, bodyKey, body, [this, body] (juce::Graphics& s) { s.drawImage (texture, body); });

    paintKnobPointer (g, centre, radius, detentPosition());
}
} // namespace tarvo::ui
