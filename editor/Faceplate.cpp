/*
 * Builds one compressor unit's front panel and keeps it in step with the processor. The
 * constructor picks this panel's parameter ids from the unit number, the link state and the edited
 * stereo side, then places the knobs and keys and binds them through attachments that record edits
 * in the processor's undo manager. A Shift-drag on INPUT pushes OUTPUT the opposite way inside
 * INPUT's own gesture. The ALL key swaps between all four ratio keys and a remembered selection.
 * The meter keys write an atomic mode on the processor rather than a parameter, and each
 * live-clock tick eases the signal lamp towards the output level, repainting only the lamp.
 */
#include "editor/Faceplate.h"

#include "base/MeterRest.h"
#include "editor/ContentWidth.h"
#include "parameters/ParameterIds.h"
#include "processor/TarvoProcessor.h"
#include "ui/MenuLook.h"
#include "ui/ValueBubble.h"

#include <cmath>

namespace tarvo::editor
{
// The faceplate is drawn from the drawing vocabulary throughout.
using namespace tarvo::ui;

namespace
{
namespace ids = paramIds;

// The panel spans the editor's full content width; only the height is fixed here.
constexpr int panelWidth = tarvo::editor::contentWidth;
constexpr int panelHeight = 293;
constexpr float lampStep = 0.004f;       // smallest lamp change worth a repaint
constexpr float lampApproach = 0.12f;    // share of the remaining distance per tick
constexpr float lampFloorDb = -36.0f;    // output RMS at which the lamp starts to glow
constexpr float lampSpanDb = 30.0f;      // ... and the span to full brightness

// Repaint regions for a key change, wide enough to take in the key glows: a ratio key sits at x
// 458..496, and its glow is centred on 477 with a 38 px radius, so it spans 439..515, inside
// 430..530.
const juce::Rectangle<int> ratioColumnArea { 430, 60, 100, 170 };
const juce::Rectangle<int> meterColumnArea { 700, 60, 100, 170 };

// All four ratio keys share this one tip.
const char* const ratioTip =
    "RATIO · latch any combination, 15 in total. All four = all-buttons mode, none = colour only";
// Indexed by meter mode: key i stores i as the mode, so index 3 is the off key.
const char* const meterTips[] = { "METER · gain reduction", "METER · output level, 0 VU = +8 dB",
                                  "METER · output level, 0 VU = +4 dB", "METER · off" };
} // namespace

// Each knob is bound for life to the id that knobId picks at construction. The era selector picks
// era or era2 from the unit number alone, so unit 2 keeps its own era even when linked.
Faceplate::Faceplate (TarvoProcessor& p, ValueBubble& bubble, int unitNumber, bool isLinked, int editSide)
    : processor (p),
      unit (unitNumber),
      stereoEditSide (editSide),
      linked (isLinked),
      outputKnob (param (knobId (ids::output, ids::output2, ids::sideOutput, ids::side2Output)), &p.undoManager, 42.0f),
      inputKnob (param (knobId (ids::input, ids::input2, ids::sideInput, ids::side2Input)), &p.undoManager, 42.0f),
      attackKnob (param (knobId (ids::attack, ids::attack2, ids::sideAttack, ids::side2Attack)), &p.undoManager, 21.0f),
      releaseKnob (param (knobId (ids::release, ids::release2, ids::sideRelease, ids::side2Release)), &p.undoManager, 21.0f),
      meterSource (p),
      meter (meterSource),
      eraSelector (param (unitNumber == 1 ? ids::era : ids::era2), &p.undoManager)
{
    setSize (panelWidth, panelHeight);

    // Centre positions are in panel pixels. The last argument is the look style handed on to
    // setLook.
    placeKnob (outputKnob, 278, 128, 0);
    placeKnob (inputKnob, 122, 128, 1);
    placeKnob (attackKnob, 388, 88, -1);
    placeKnob (releaseKnob, 388, 188, -1);
    // All four knobs report their values through the one bubble the editor passes in.
    for (auto* knob : { &outputKnob, &inputKnob, &attackKnob, &releaseKnob })
        knob->bubble = &bubble;

    attackKnob.fineFactor = 10.0f; // the small knobs take a finer fine drag
    releaseKnob.fineFactor = 10.0f;

    // ATTACK's fully-left OFF position is bound to the colorOnly parameter. The detent receives
    // attack's range ends in the attack parameter's own units through convertFrom0to1.
    auto& attack = attackKnob.getParameter();
    attackKnob.setDetent (param (ids::colorOnly), "OFF", 1.0f / 7.0f, attack.convertFrom0to1 (0.0f),
                          attack.convertFrom0to1 (1.0f), &p.undoManager);

    // This wraps INPUT's drag-end callback, so it runs after placeKnob has set the knob up.
    coupleInputToOutput();

    // Side 1 is Both: the knobs edit the L / Mid ids, and mirrorKnob carries each change over to
    // the matching R / Side id. An unlinked unit 2 mirrors to its own side2 ids instead.
    if (stereoEditSide == 1)
    {
        const auto twin = [this] (const char* unit1Id, const char* unit2Id) { return unlinkedUnit2() ? unit2Id : unit1Id; };
        mirrorKnob (inputKnob, twin (ids::sideInput, ids::side2Input));
        mirrorKnob (outputKnob, twin (ids::sideOutput, ids::side2Output));
        mirrorKnob (attackKnob, twin (ids::sideAttack, ids::side2Attack));
        mirrorKnob (releaseKnob, twin (ids::sideRelease, ids::side2Release));
        knobTwins.closeWhenChanged (param (ids::stereoSplit));
    }

    // fromUTF8 is needed because the tips contain the non-ASCII middle dot.
    outputKnob.setTooltip (juce::String::fromUTF8 ("OUTPUT · make-up gain"));
    inputKnob.setTooltip (juce::String::fromUTF8 ("INPUT · how hard the unit compresses. Shift+drag moves OUTPUT the opposite way"));
    attackKnob.setTooltip (juce::String::fromUTF8 ("ATTACK · clockwise = faster; fully left = OFF (no compression, colour only)"));
    releaseKnob.setTooltip (juce::String::fromUTF8 ("RELEASE · clockwise = faster"));

    // This must come before allKey's state is set: allRatiosOn reads ratioParams, which stay null,
    // and so read as off, until the ratio keys are made.
    makeRatioKeys();

    addAndMakeVisible (allKey);
    allKey.setBounds (458, 220, 38, 30);
    allKey.setTooltip (juce::String::fromUTF8 ("ALL · all four ratio keys in (all-buttons mode). Click again to go back to your selection"));
    // The toggle sets unit 1's parameters first; mirroring then copies the result to the R / Side
    // twins when that applies.
    allKey.onClick = [this] {
        toggleAllButtons();
        mirrorRatioKeys();
    };
    // Setting the state without notification keeps this initial sync from running the onClick
    // toggle.
    allKey.setToggleState (allRatiosOn(), juce::dontSendNotification);

    makeMeterKeys();

    addAndMakeVisible (meter);
    meter.setTopLeftPosition (500, 34);
    meter.setTooltip (juce::String::fromUTF8 ("VU METER · in GR mode the needle rests at 0 and falls left; the thin red needle holds the peak for 2 s"));
    // The meter reads the lamp switch live, so it goes dark whenever the switch is off.
    meter.isOn = [this] { return bypassKey.getToggleState(); };
    meter.unit = unit;

    // On unit 1 nothing binds this switch to a parameter. It only decides whether the lamp and the
    // key glows light, since paint draws glows only while it is on.
    addAndMakeVisible (bypassKey);
    bypassKey.setTopLeftPosition (808, 67);
    bypassKey.setTooltip (juce::String::fromUTF8 ("BYPASS · panel lamp (the host's bypass switches the audio)"));
    bypassKey.onClick = [this]
    {
        repaint();
        wakeClock(); // the signal lamp and the meter's light follow the switch
    };

    // Only unit 1 carries the serial plate; mouseDown likewise opens the unit menu only on unit 1.
    if (unit == 1)
        bindUnitSerial();

    // The lamp starts from the switch. The first tick then also takes the host bypass into account
    // through nextLampStep.
    lampOn = bypassKey.getToggleState();

    // On unit 2 the switch is bound to unit2On. The repaint hangs on onStateChange as well, so
    // state changes that arrive through the attachment, not only clicks, refresh the lamp.
    if (unit == 2)
    {
        bypassKey.setTooltip (juce::String::fromUTF8 ("UNIT 2 ON · switch the second unit in or out"));
        unit2OnAttachment = std::make_unique<juce::ButtonParameterAttachment> (param (ids::unit2On), bypassKey,
                                                                               &p.undoManager);
        // The key is tagged with its parameter id in the same way as the ratio keys.
        bypassKey.getProperties().set ("paramId", ids::unit2On);
        bypassKey.onStateChange = [this]
        {
            repaint();
            wakeClock();
        };
    }

    logoTip.setInterceptsMouseClicks (true, false);
    logoTip.setTooltip (juce::String::fromUTF8 ("HALVIK DSP · TARVO FET Limiting Amplifier"));
    logoTip.setBounds (722, 252, 108, 26);
    addAndMakeVisible (logoTip);

    addAndMakeVisible (eraSelector);
    eraSelector.setTopLeftPosition (781, 154);
    eraSelector.setTooltip (juce::String::fromUTF8 ("ERA · drag up / down or click to switch"));
    eraSelector.onChange = [this] (int newEra) { setEra (newEra); };

    // Pushes the selector's starting era into the meter, the knobs and the artwork.
    setEra (eraSelector.getEra());
}

Faceplate::~Faceplate()
{
    // A rebuild can come in the middle of a drag (the stereo side or the link changed from the
    // host or the keyboard); the mouse-up then never reaches this panel, so close what it opened.
    endOpenGestures();
}

// The flag is cleared, so a second call does not end OUTPUT's gesture twice.
void Faceplate::endOpenGestures()
{
    if (outputGestureOpen)
        outputKnob.getParameter().endChangeGesture();
    outputGestureOpen = false;
    knobTwins.closeAll(); // the dragged knob closes its own as it goes
}

//==============================================================================
juce::RangedAudioParameter& Faceplate::param (const juce::String& id) const
{
    auto* p = processor.parameters.getParameter (id);
    jassert (p != nullptr); // every id of the panel is in the layout
    return *p;
}

// Example: unlinked unit 2 editing R / Side returns side2Id, while linked unit 2 on L / Mid
// returns mainId and so follows unit 1. Both (side 1) resolves like L / Mid.
juce::String Faceplate::knobId (const char* mainId, const char* unit2Id, const char* sideId, const char* side2Id) const
{
    const auto rightSide = stereoEditSide == 2;
    if (unlinkedUnit2())
        return rightSide ? side2Id : unit2Id;
    return rightSide ? sideId : mainId;
}

// The look gets a point 39 px below the knob centre and a getter for era. The knob therefore reads
// the current era each time it asks, and setEra only needs to repaint it.
void Faceplate::placeKnob (Knob& knob, int x, int y, int style)
{
    addAndMakeVisible (knob);
    knob.setCentrePosition (x, y);
    knob.setLook ({ (float) x, (float) (y + 39) }, style, [this] { return era; });
}

// A Shift-drag on INPUT moves OUTPUT the opposite way. OUTPUT's gesture opens only when OUTPUT
// actually moves: a plain INPUT drag must leave OUTPUT's automation alone in touch / latch mode.
void Faceplate::coupleInputToOutput()
{
    // Any earlier drag-end handler is kept and called after OUTPUT's gesture is closed.
    auto previousEnd = inputKnob.onDragEnd;
    inputKnob.onDragEnd = [this, previousEnd] {
        if (outputGestureOpen)
            outputKnob.getParameter().endChangeGesture();
        outputGestureOpen = false;
        if (previousEnd)
            previousEnd();
    };
    // delta is in OUTPUT's real units. Example: OUTPUT at 10 with delta +3 targets 7. At the range
    // start the clamp returns the same value, and OUTPUT stays put.
    inputKnob.onLinkedDelta = [this] (float delta) {
        auto& output = outputKnob.getParameter();
        const auto& range = output.getNormalisableRange();
        // The current value comes from the knob's position, snapped, so successive deltas build on
        // what OUTPUT already shows.
        const auto current = range.snapToLegalValue (range.convertFrom0to1 (outputKnob.normalisedPosition()));
        const auto target = range.snapToLegalValue (juce::jlimit (range.start, range.end, current - delta));
        if (juce::approximatelyEqual (target, current))
            return; // OUTPUT is at its range end: INPUT moves on alone
        if (! outputGestureOpen)
        {
            // The INPUT drag's own transaction is open, so OUTPUT's change joins its undo step.
            output.beginChangeGesture();
            outputGestureOpen = true;
        }
        outputKnob.getAttachment().setValueAsPartOfGesture (target);
        if (outputKnob.onChange)
            outputKnob.onChange (current, target, false);
    };
}

void Faceplate::makeRatioKeys()
{
    static const char* const buttonIds[4][4] = { { ids::ratio1, ids::ratio2, ids::ratio3, ids::ratio4 },
                                           { ids::unit2Ratio1, ids::unit2Ratio2, ids::unit2Ratio3, ids::unit2Ratio4 },
                                           { ids::sideRatio1, ids::sideRatio2, ids::sideRatio3, ids::sideRatio4 },
                                           { ids::side2Ratio1, ids::side2Ratio2, ids::side2Ratio3, ids::side2Ratio4 } };
    // Row = 2 for R / Side plus 1 for an unlinked unit 2. For example, unlinked unit 2 editing R /
    // Side uses row 3, the side2 ids.
    const auto row = (stereoEditSide == 2 ? 2 : 0) + (unlinkedUnit2() ? 1 : 0);

    for (size_t k = 0; k < 4; ++k)
    {
        auto key = std::make_unique<KeyButton> (false, k == 3);
        key->setClickingTogglesState (true);
        // The keys stack upwards, 37 px apart: ratio 1 (k 0) is at y 171 and ratio 4 at y 60.
        key->setBounds (458, 171 - 37 * (int) k, 38, 49);
        key->setTooltip (juce::String::fromUTF8 (ratioTip));
        // State changes from clicks or from the attachment both repaint the glow and resync the
        // ALL key.
        key->onStateChange = [this] {
            repaintClipped (ratioColumnArea);
            allKey.setToggleState (allRatiosOn(), juce::dontSendNotification);
        };
        // The panel listens to the key's mouse events so that mouseUp can mirror a finished click.
        key->addMouseListener (this, false);
        addAndMakeVisible (*key);

        const juce::String id (buttonIds[row][k]);
        auto& parameter = param (id);
        ratioAttachments[k] = std::make_unique<juce::ButtonParameterAttachment> (parameter, *key, &processor.undoManager);
        ratioParams[k] = &parameter;
        key->getProperties().set ("paramId", id);
        ratioKeys[k] = std::move (key);
    }
}

void Faceplate::makeMeterKeys()
{
    for (size_t i = 0; i < 4; ++i)
    {
        // These keys do not toggle on click. updateMeterKeys sets their states, so exactly one
        // lights, like radio buttons.
        auto key = std::make_unique<KeyButton> (i == 3, i == 0);
        key->setBounds (720, 60 + 37 * (int) i, 38, 49);
        key->setTooltip (juce::String::fromUTF8 (meterTips[i]));
        key->onClick = [this, i] {
            (unit == 2 ? processor.meterMode2 : processor.meterMode).store ((int) i);
            updateMeterKeys();
            wakeClock(); // the meter reads the new mode
        };
        addAndMakeVisible (*key);
        meterKeys[i] = std::move (key);
    }
    updateMeterKeys();
}

void Faceplate::bindUnitSerial()
{
    // The callback ignores the value it is given and reads the processor's current serial.
    // sendInitialUpdate fills displayedSerial right away rather than waiting for the first change.
    unitSerialAttachment = std::make_unique<juce::ParameterAttachment> (
        param (ids::unitSerial), [this] (float) { refreshDisplayedSerial(); }, nullptr);
    unitSerialAttachment->sendInitialUpdate();
}

void Faceplate::refreshDisplayedSerial()
{
    const auto serial = processor.currentUnitSerial();
    // For unit 1 the cached layer name includes the serial, so a new serial forces updateLayers to
    // fetch or render again.
    if (serial != displayedSerial)
        cachedEra = -1; // the artwork carries the serial plate: look it up again
    displayedSerial = serial;
    repaint();
}

//==============================================================================
bool Faceplate::allRatiosOn() const
{
    // A parameter not yet bound counts as off, so this reads false before makeRatioKeys.
    for (auto* p : ratioParams)
        if (p == nullptr || p->getValue() < 0.5f)
            return false;
    return true;
}

// Example: ratios 1 and 3 on gives a saved mask of 0b0101 = 5, and all four are then switched on.
// The next click, with all four on, restores 5. A saved 0 or 15 falls back to ratio 1 alone.
void Faceplate::toggleAllButtons()
{
    int mask = 15;
    if (allRatiosOn())
    {
        mask = savedRatioMask;
        if (mask == 0 || mask == 15)
            mask = 1; // nothing to go back to: ratio 1 alone
    }
    else
    {
        savedRatioMask = 0;
        for (size_t k = 0; k < 4; ++k)
            if (ratioParams[k] != nullptr && ratioParams[k]->getValue() >= 0.5f)
                savedRatioMask |= 1 << k;
    }

    // Each parameter that actually changes gets its own begin / set / end gesture; unchanged ones
    // are skipped, so the host sees no empty gestures.
    for (size_t k = 0; k < 4; ++k)
    {
        auto* p = ratioParams[k];
        if (p == nullptr)
            continue;
        const auto target = (mask >> k) & 1 ? 1.0f : 0.0f;
        if (juce::approximatelyEqual (p->getValue(), target))
            continue;
        p->beginChangeGesture();
        p->setValueNotifyingHost (target);
        p->endChangeGesture();
    }
    // The ALL key is refreshed from the values the loop just wrote.
    allKey.setToggleState (allRatiosOn(), juce::dontSendNotification);
}

void Faceplate::updateMeterKeys()
{
    // A mode outside 0..3 lights no key.
    const auto mode = (unit == 2 ? processor.meterMode2 : processor.meterMode).load();
    for (size_t i = 0; i < 4; ++i)
        meterKeys[i]->setToggleState ((int) i == mode, juce::dontSendNotification);
    repaintClipped (meterColumnArea);
}

void Faceplate::repaintClipped (juce::Rectangle<int> area)
{
    // Clipped to the panel, and skipped when nothing overlaps, for example while the panel has no
    // size yet.
    const auto clipped = area.getIntersection (getLocalBounds());
    if (! clipped.isEmpty())
        repaint (clipped);
}

//==============================================================================
juce::Rectangle<int> Faceplate::getGuideArea (int step) const
{
    // For step 1 or 2 the guide frames the knob alone; every other step frames the block built
    // below.
    if (step == 1)
        return inputKnob.getBounds();
    if (step == 2)
        return outputKnob.getBounds();

    juce::Rectangle<int> area;
    // The first non-empty rectangle is taken as it stands, because a union with the empty default
    // would stretch the area to the origin.
    const auto add = [&area] (juce::Rectangle<int> r) {
        if (! r.isEmpty())
            area = area.isEmpty() ? r : area.getUnion (r);
    };
    add (attackKnob.getBounds());
    add (releaseKnob.getBounds());
    for (auto& key : ratioKeys)
        if (key != nullptr)
            add (key->getBounds());
    add (allKey.getBounds());
    return area;
}

void Faceplate::setDualUnitMode (int mode)
{
    // A repeated call costs nothing; a real change clears cachedEra, because unit 2's layer name
    // includes the mode.
    if (mode == dualUnitMode)
        return;
    dualUnitMode = mode;
    cachedEra = -1;
    repaint();
}

// Knobs read era through the getter set in placeKnob, so a repaint is enough for them. The panel
// repaint rebuilds the layers because cachedEra no longer matches.
void Faceplate::setEra (int newEra)
{
    era = newEra;
    meter.setEra (newEra);
    meter.repaint();
    for (auto* knob : { &outputKnob, &inputKnob, &attackKnob, &releaseKnob })
        knob->repaint();
    repaint();
}

//==============================================================================
void Faceplate::mouseDown (const juce::MouseEvent& e)
{
    // Only clicks on the panel itself count, not on its children, and only on unit 1 with a
    // non-right button.
    if (e.eventComponent != this || unit != 1 || e.mods.isRightButtonDown())
        return;
    const auto x = e.position.x, y = e.position.y;
    // This hit box is serialPlateArea: x 4..30, y 72..222.
    if (x >= 4.0f && x < 30.0f && y >= 72.0f && y < 222.0f)
        showUnitMenu();
}

void Faceplate::mouseUp (const juce::MouseEvent& e)
{
    // Ratio keys reach here through the listener added in makeRatioKeys.
    const auto isRatioKey = std::any_of (ratioKeys.begin(), ratioKeys.end(),
                                         [&e] (const auto& key) { return key.get() == e.eventComponent; });
    if (! isRatioKey || e.mods.isRightButtonDown())
        return;
    const auto pos = e.getEventRelativeTo (e.eventComponent).position;
    const auto* key = e.eventComponent;
    // Mirrors only when the release lands inside the key, the same condition under which the key's
    // click toggles it.
    if (pos.x >= 0.0f && pos.x < (float) key->getWidth() && pos.y >= 0.0f && pos.y < (float) key->getHeight())
        mirrorRatioKeys();
}

//==============================================================================
// The signal lamp's next step towards the output level: its switch, and its level one tick on.
Faceplate::LampStep Faceplate::nextLampStep() const
{
    // The lamp lights only while the panel switch is on and the host is not bypassing.
    const auto on = bypassKey.getToggleState() && ! processor.bypassActive.load();
    const auto rms = processor.rmsLevel.load();
    const auto db = rms > tarvo::restOutputRms ? 20.0f * std::log10 (rms) : -100.0f; // rest reads as silence
    // Example: rms 0.1 gives -20 dB, so the target is (-20 + 36) / 30 = 0.53. From a level of 0
    // the first step is 0.12 × 0.53 = 0.064; off, the level decays by 12 % of itself per tick.
    const auto target = on ? juce::jlimit (0.0f, 1.0f, (db - lampFloorDb) / lampSpanDb) : 0.0f;
    return { on, lampLevel + (target - lampLevel) * lampApproach };
}

bool Faceplate::lampChanges (const LampStep& step) const
{
    // A level step counts only if it exceeds lampStep. Since a step is 0.12 of the remaining
    // distance, steps stop counting once the lamp is within about 0.033 of its target.
    return std::abs (step.level - lampLevel) > lampStep || step.on != lampOn;
}

void Faceplate::timerCallback()
{
    const auto step = nextLampStep();
    // An invisible step is not committed, so the level settles just short of its target rather
    // than creeping towards it.
    if (lampChanges (step))
    {
        lampLevel = step.level;
        lampOn = step.on;
        repaint (lampArea());
    }
}

// Uses the same test as the tick, so the clock can rest exactly when a tick would change nothing.
bool Faceplate::isAtRest() const { return ! lampChanges (nextLampStep()); }

} // namespace tarvo::editor
