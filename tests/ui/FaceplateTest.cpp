// The faceplate bound to a real processor on a real (Xvfb) desktop: its controls played with real
// mouse events through the window peer, their bindings by unit, link and edited side, the ALL
// key, Shift linking, mirroring onto the R / Side twins, the unit menu and the signal lamp.
#include "editor/Faceplate.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/ui/ParameterGestureLog.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/TipRow.h"
#include "ui/ValueBubble.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <memory>

using tarvo::editor::Faceplate;
using namespace tarvo::test::ui;

namespace
{
using GestureCounter = tarvo::test::ui::ParameterGestureLog;

// The fixture keeps one processor and value bubble for the whole test; each open() destroys the
// previous panel, so a reference returned by an earlier open() must not be used after the next
// one.
class FaceplateTest : public testing::Test
{
protected:
    // Teardown order matters: open menus are dismissed, the window is destroyed before the panel
    // it shows, and the static currentModifiers is reset so a held Shift cannot reach the next
    // test.
    ~FaceplateTest() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        panel.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    Faceplate& open (int unit, bool linked = false, int side = 0)
    {
        // The old window is dropped before the panel is replaced, because it was built on the old
        // panel, which the assignment below destroys.
        window.reset();
        panel = std::make_unique<Faceplate> (processor, bubble, unit, linked, side);
        window = std::make_unique<DesktopWindow> (*panel);
        return *panel;
    }

    // Reads the plain (unnormalised) value from the parameter tree's atomic, so checks compare in
    // parameter units such as dB or ms.
    float plain (const char* id) { return processor.parameters.getRawParameterValue (id)->load(); }
    void set (const char* id, float value)
    {
        // After the write, beginUndoStep closes the transaction, so setup changes never merge into
        // the undo step a later drag opens, and undo-step counts taken afterwards start clean.
        processor.setPlainValue (id, value);
        processor.beginUndoStep();
    }
    // The id must name an existing parameter; the returned pointer is dereferenced without a
    // check.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.parameters.getParameter (id); }

    // Mouse events in panel coordinates, with held keyboard modifiers, sent through the peer.
    void send (juce::Point<float> at, juce::ModifierKeys buttons, juce::ModifierKeys keys = {})
    {
        // The held mouse buttons are merged into the keyboard modifiers so one flag set carries
        // both, e.g. Shift plus the left button for a Shift drag.
        window->sendMouse (at, keys.withFlags (buttons.getRawFlags()));
    }
    void press (juce::Point<float> at, juce::ModifierKeys keys = {})
    {
        // A buttonless move comes first, so the pointer enters the component before the button
        // goes down at the same point.
        send (at, {}, keys);
        send (at, juce::ModifierKeys::leftButtonModifier, keys);
    }
    void moveHeld (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys keys = {})
    {
        // Eight evenly spaced moves, each i/8 of the way; for dy = -30 each step is 3.75 px up,
        // and the last one lands exactly on `to`.
        for (int i = 1; i <= 8; ++i)
            send (from + (to - from) * ((float) i / 8.0f), juce::ModifierKeys::leftButtonModifier, keys);
    }
    void release (juce::Point<float> at, juce::ModifierKeys keys = {})
    {
        send (at, {}, keys);
        // The static modifier state is cleared so no key or button seems held afterwards, then
        // posted messages run so asynchronous parameter updates land before the caller checks
        // values.
        juce::ModifierKeys::currentModifiers = {};
        runPostedMessages();
    }
    void dragBy (juce::Component& c, float dy, juce::ModifierKeys keys = {})
    {
        // The drag starts at the component's centre in its parent's coordinates, which are the
        // panel coordinates that send expects.
        const auto from = c.getBounds().toFloat().getCentre();
        press (from, keys);
        moveHeld (from, from.translated (0.0f, dy), keys);
        release (from.translated (0.0f, dy), keys);
    }
    void click (juce::Component& c) { window->click (c.getBounds().toFloat().getCentre()); }

    TarvoProcessor processor;
    tarvo::ui::ValueBubble bubble;
    std::unique_ptr<Faceplate> panel;
    std::unique_ptr<DesktopWindow> window;
    const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
};

// Reads the paramId property the panel attaches to each bound control; an unset property gives an
// empty string, as for unit 1's bypass key.
juce::String idOf (juce::Component& c) { return c.getProperties()["paramId"].toString(); }
} // namespace

TEST_F (FaceplateTest, BindsItsControlsByUnitLinkAndEditedSide)
{
    struct Case
    {
        int unit;
        bool linked;
        int side;
        const char* input;
        const char* output;
        const char* attack;
        const char* release;
        const char* ratio1;
        const char* era;
    };
    // Sides 0 and 1 both bind the L / Mid parameters and only side 2 binds the side set; a linked
    // unit 2 binds unit 1's parameters yet keeps its own era2 switch.
    const Case cases[] = {
        { 1, false, 0, "input", "output", "attack", "release", "ratio1", "era" },
        { 1, false, 1, "input", "output", "attack", "release", "ratio1", "era" },
        { 1, false, 2, "sideInput", "sideOutput", "sideAttack", "sideRelease", "sideRatio1", "era" },
        { 2, false, 0, "input2", "output2", "attack2", "release2", "unit2Ratio1", "era2" },
        { 2, false, 2, "side2Input", "side2Output", "side2Attack", "side2Release", "side2Ratio1", "era2" },
        { 2, true, 0, "input", "output", "attack", "release", "ratio1", "era2" },
        { 2, true, 2, "sideInput", "sideOutput", "sideAttack", "sideRelease", "sideRatio1", "era2" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.unit) + (c.linked ? " linked" : "") + " side " + juce::String (c.side));
        // A panel without a window is enough here: bindings are read straight after construction.
        Faceplate p (processor, bubble, c.unit, c.linked, c.side);
        EXPECT_EQ (idOf (p.getInputKnob()), c.input);
        EXPECT_EQ (idOf (p.getOutputKnob()), c.output);
        EXPECT_EQ (idOf (p.getAttackKnob()), c.attack);
        EXPECT_EQ (idOf (p.getReleaseKnob()), c.release);
        EXPECT_EQ (idOf (p.getRatioKey (0)), c.ratio1);
        // The fourth key's id comes from the first by swapping the last character, e.g.
        // "unit2Ratio1" becomes "unit2Ratio4".
        EXPECT_EQ (idOf (p.getRatioKey (3)), juce::String (c.ratio1).dropLastCharacters (1) + "4");
        EXPECT_EQ (idOf (p.getEraSelector()), c.era);
        // Only unit 2's bypass key is bound to a parameter.
        EXPECT_EQ (idOf (p.getBypassKey()), c.unit == 2 ? "unit2On" : "");
        EXPECT_EQ (p.getRatioKey (2).getTooltip(),
                   juce::String::fromUTF8 ("RATIO \xc2\xb7 latch any combination, 15 in total. All four = "
                                           "all-buttons mode, none = colour only"));
        EXPECT_EQ (p.getBypassKey().getTooltip(),
                   juce::String::fromUTF8 (c.unit == 1 ? "BYPASS \xc2\xb7 panel lamp (the host's bypass switches the audio)"
                                                       : "UNIT 2 ON \xc2\xb7 switch the second unit in or out"));
        // The size is fixed at 900 x 293 for every unit, link and side.
        EXPECT_EQ (p.getWidth(), 900);
        EXPECT_EQ (p.getHeight(), 293);
    }
}

TEST_F (FaceplateTest, EveryControlChangesItsOwnParameterOnBothUnitsAsOneGesture)
{
    struct Unit
    {
        int unit;
        const char *input, *output, *attack, *release, *ratio2, *era, *other;
    };
    // The other field names a parameter of the other unit, which none of the drags and clicks
    // below may change.
    const Unit units[] = { { 1, "input", "output", "attack", "release", "ratio2", "era", "input2" },
                           { 2, "input2", "output2", "attack2", "release2", "unit2Ratio2", "era2", "input" } };
    for (const auto& u : units)
    {
        SCOPED_TRACE ("unit " + juce::String (u.unit));
        auto& p = open (u.unit);
        GestureCounter gestures (processor);
        const auto otherBefore = plain (u.other);

        struct Knob
        {
            tarvo::ui::Knob& knob;
            const char* id;
        };
        set (u.attack, 250.0f); // off the detent
        for (auto k : { Knob { p.getInputKnob(), u.input }, Knob { p.getOutputKnob(), u.output },
                        Knob { p.getAttackKnob(), u.attack }, Knob { p.getReleaseKnob(), u.release } })
        {
            const auto before = plain (k.id);
            // The undo history length is taken before each drag: each knob drag must add exactly
            // one step.
            const auto steps = processor.undoManager.getUndoDescriptions().size();
            // A 30 px upward drag from the knob's centre is enough to change the value.
            dragBy (k.knob, -30.0f);
            EXPECT_NE (plain (k.id), before) << k.id;
            EXPECT_EQ (gestures.begins (k.id), 1) << k.id;
            EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), steps + 1) << k.id;
        }

        const auto ratioBefore = plain (u.ratio2);
        click (p.getRatioKey (1));
        EXPECT_NE (plain (u.ratio2), ratioBefore);
        EXPECT_EQ (gestures.begins (u.ratio2), 1);

        const auto eraBefore = plain (u.era);
        click (p.getEraSelector());
        EXPECT_NE (plain (u.era), eraBefore);
        EXPECT_EQ (p.getEra(), (int) plain (u.era)) << "the panel follows its era switch";

        EXPECT_EQ (plain (u.other), otherBefore) << "the other unit is left alone";
        // OUTPUT's own drag above accounts for exactly one begin, so a second would mean the plain
        // INPUT drag opened one too.
        EXPECT_EQ (gestures.begins ("output" + juce::String (u.unit == 2 ? "2" : "")), 1)
            << "a plain INPUT drag opens no OUTPUT gesture";
        // Every gesture that began must also have ended.
        EXPECT_TRUE (gestures.allClosed());
    }

    // The unit-2 lamp switch is the "unit2On" parameter; unit 1's is a panel switch only.
    auto& p2 = open (2);
    const auto on = plain ("unit2On");
    click (p2.getBypassKey());
    EXPECT_NE (plain ("unit2On"), on);
    auto& p1 = open (1);
    // Unit 1's key toggles only its own state: unit2On keeps the value unit 2's click gave it.
    click (p1.getBypassKey());
    EXPECT_FALSE (p1.getBypassKey().getToggleState());
    EXPECT_NE (plain ("unit2On"), on);
}

TEST_F (FaceplateTest, MeterKeysSetTheirUnitsMeterModeAndLightAlone)
{
    // Each unit has its own meter-mode atomic: unit 2's key writes meterMode2 and must leave unit
    // 1's value of 1 alone.
    processor.meterMode = 1;
    auto& p = open (2);
    click (p.getMeterKey (2));
    EXPECT_EQ (processor.meterMode2.load(), 2);
    EXPECT_EQ (processor.meterMode.load(), 1);
    // The meter keys behave as a radio group, lighting only the clicked key.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (p.getMeterKey (i).getToggleState(), i == 2) << i;
}

TEST_F (FaceplateTest, AllKeyLatchesAllFourAndReturnsToTheSelection)
{
    set ("ratio1", 1.0f);
    set ("ratio3", 1.0f);
    auto& p = open (1);
    EXPECT_FALSE (p.getAllKey().getToggleState());

    // The first click latches all four ratio keys; the second returns to the selection held
    // before, here keys 1 and 3.
    click (p.getAllKey());
    for (auto id : { "ratio1", "ratio2", "ratio3", "ratio4" })
        EXPECT_EQ (plain (id), 1.0f) << id;
    EXPECT_TRUE (p.getAllKey().getToggleState());

    GestureCounter gestures (processor);
    click (p.getAllKey());
    EXPECT_EQ (plain ("ratio1"), 1.0f);
    EXPECT_EQ (plain ("ratio2"), 0.0f);
    EXPECT_EQ (plain ("ratio3"), 1.0f);
    EXPECT_EQ (plain ("ratio4"), 0.0f);
    EXPECT_EQ (gestures.begins ("ratio1"), 0) << "an unchanged key sends nothing";
    EXPECT_EQ (gestures.begins ("ratio2"), 1);
    EXPECT_FALSE (p.getAllKey().getToggleState());

    // All four in from outside, nothing remembered by this (new) panel: ratio 1 alone.
    for (auto id : { "ratio2", "ratio4" })
        set (id, 1.0f);
    // A new panel opened after all four were latched from outside has no selection to go back to:
    // its ALL key lights from the parameters alone, and clicking it falls back to ratio 1 only.
    auto& fresh = open (1);
    EXPECT_TRUE (fresh.getAllKey().getToggleState()) << "lit however the keys got in";
    // The ALL key follows the parameters live: dropping one key unlights it, and latching it again
    // relights it.
    set ("ratio2", 0.0f);
    EXPECT_FALSE (fresh.getAllKey().getToggleState());
    set ("ratio2", 1.0f);
    click (fresh.getAllKey());
    EXPECT_EQ (plain ("ratio1"), 1.0f);
    for (auto id : { "ratio2", "ratio3", "ratio4" })
        EXPECT_EQ (plain (id), 0.0f) << id;
}

TEST_F (FaceplateTest, ShiftDragOnInputMovesOutputTheOtherWayInOneUndoStep)
{
    set ("input", 20.0f);
    set ("output", 0.0f);
    auto& p = open (1);
    GestureCounter gestures (processor);
    const auto steps = processor.undoManager.getUndoDescriptions().size();

    dragBy (p.getInputKnob(), -20.0f, shift);
    // Input starts at 20 and output at 0, so output must mirror the change: e.g. input 20 -> 23
    // puts output near -3, within 0.15.
    const auto moved = plain ("input") - 20.0f;
    ASSERT_GT (moved, 0.5f);
    EXPECT_NEAR (plain ("output"), -moved, 0.15f);
    EXPECT_EQ (gestures.begins ("output"), 1);
    EXPECT_TRUE (gestures.allClosed());
    // Both parameters' changes share one undo step, so the single undo below restores both.
    EXPECT_EQ (processor.undoManager.getUndoDescriptions().size(), steps + 1);

    processor.undoManager.undo();
    EXPECT_NEAR (plain ("input"), 20.0f, 0.01f);
    EXPECT_NEAR (plain ("output"), 0.0f, 0.01f);

    // OUTPUT at its lower end: it stays there while INPUT moves on, and opens no gesture.
    const auto& outputRange = parameter ("output").getNormalisableRange();
    // Output parked at its range start cannot move further down, so it stays put and, being
    // unchanged, opens no gesture.
    set ("output", outputRange.start);
    GestureCounter atEnd (processor);
    dragBy (p.getInputKnob(), -20.0f, shift);
    EXPECT_GT (plain ("input"), 20.5f);
    EXPECT_EQ (plain ("output"), outputRange.start);
    EXPECT_EQ (atEnd.begins ("output"), 0);
}

TEST_F (FaceplateTest, RebuildDuringADragClosesEveryOpenGesture)
{
    // With split on and both sides edited (side 1), a Shift drag opens three gestures: input, the
    // mirrored output, and the twin sideInput.
    set ("stereoSplit", 1.0f);
    set ("input", 20.0f);
    set ("output", 0.0f);
    auto& p = open (1, false, 1);
    GestureCounter gestures (processor);
    const auto from = p.getInputKnob().getBounds().toFloat().getCentre();
    press (from, shift);
    moveHeld (from, from.translated (0.0f, -20.0f), shift);
    ASSERT_EQ (gestures.begins ("input"), 1);
    ASSERT_EQ (gestures.begins ("output"), 1);
    ASSERT_EQ (gestures.begins ("sideInput"), 1);
    EXPECT_FALSE (gestures.allClosed());

    // Destroying the window and then the panel while the button is still down must end every
    // gesture the drag opened, each exactly once.
    window.reset(); // the editor rebuilds its panels while the button is still down
    panel.reset();
    EXPECT_TRUE (gestures.allClosed());
    EXPECT_EQ (gestures.ends ("input"), 1);
    EXPECT_EQ (gestures.ends ("sideInput"), 1);
}

TEST_F (FaceplateTest, BothSideWithSplitMirrorsKnobsAsRelativeChanges)
{
    set ("stereoSplit", 1.0f);
    set ("input", 20.0f);
    // sideInput starts 2 below input (18 vs 20) and must keep that offset, e.g. input 20 -> 24
    // takes sideInput 18 -> 22.
    set ("sideInput", 18.0f);
    auto& p = open (1, false, 1);
    dragBy (p.getInputKnob(), -25.0f);
    const auto moved = plain ("input") - 20.0f;
    ASSERT_GT (moved, 1.0f);
    EXPECT_NEAR (plain ("sideInput") - plain ("input"), -2.0f, 0.15f) << "the twin keeps its distance";

    // The twin stops at its range end while the edited knob goes on.
    const auto& range = parameter ("sideInput").getNormalisableRange();
    // From half a unit below its end, the twin clamps at range.end while input keeps moving.
    set ("sideInput", range.end - 0.5f);
    dragBy (p.getInputKnob(), -25.0f);
    EXPECT_EQ (plain ("sideInput"), range.end);

    // Split off: only the L / Mid parameters change and the twins get no gestures.
    set ("stereoSplit", 0.0f);
    // With split off, the twin is set apart to 10 and must stay there through both a knob drag and
    // a ratio key click.
    set ("sideInput", 10.0f);
    GestureCounter gestures (processor);
    dragBy (p.getInputKnob(), 25.0f);
    click (p.getRatioKey (2));
    EXPECT_EQ (plain ("sideInput"), 10.0f);
    EXPECT_EQ (gestures.begins ("sideInput") + gestures.begins ("sideRatio3"), 0);
}

TEST_F (FaceplateTest, BothSideWithSplitCopiesRatioKeyClicksToTheTwins)
{
    struct Case
    {
        int unit;
        const char* key3;
        const char* twin3;
        const char* twinPrefix;
    };
    // Both units are run on the shared processor; stereoSplit is set again each pass, and each
    // unit has its own twin prefix.
    for (const auto& c : { Case { 1, "ratio3", "sideRatio3", "sideRatio" }, Case { 2, "unit2Ratio3", "side2Ratio3", "side2Ratio" } })
    {
        SCOPED_TRACE (c.unit);
        set ("stereoSplit", 1.0f);
        auto& p = open (c.unit, false, 1);
        const auto twinBefore = plain (c.twin3);

        // A right click on ratio key 3 must leave the twin unchanged.
        window->click (p.getRatioKey (2).getBounds().toFloat().getCentre(), juce::ModifierKeys::rightButtonModifier);
        EXPECT_EQ (plain (c.twin3), twinBefore) << "a right click copies nothing";

        click (p.getRatioKey (2));
        EXPECT_EQ (plain (c.key3), 1.0f);
        EXPECT_EQ (plain (c.twin3), 1.0f);

        // ALL copies to the twins too: all four twin keys latch; the second click restores the
        // remembered L / Mid selection, which now holds key 3 from the click above.
        click (p.getAllKey());
        for (int k = 1; k <= 4; ++k)
            EXPECT_EQ (plain ((c.twinPrefix + juce::String (k)).toRawUTF8()), 1.0f) << k;
        click (p.getAllKey());
        EXPECT_EQ (plain ((c.twinPrefix + juce::String (2)).toRawUTF8()), 0.0f);
        EXPECT_EQ (plain (c.twin3), 1.0f) << "back to the remembered L / Mid selection";
    }
}

TEST_F (FaceplateTest, UnitMenuTicksTheShownUnitAndAppliesAChoice)
{
    // Collects the text of every ticked row, so an empty result means no row is ticked.
    const auto tickedRows = [] (juce::PopupMenu menu) {
        juce::StringArray rows;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
            if (it.getItem().isTicked)
                rows.add (it.getItem().text);
        return rows;
    };

    processor.instanceSerial = 412;
    auto& p = open (1);
    // Serial 412 ticks exactly one row, with its number padded to four digits.
    EXPECT_EQ (tickedRows (p.buildUnitMenu()), juce::StringArray (juce::String::fromUTF8 ("#0412 \xc2\xb7 LIGHT DRIFT")));

    processor.instanceSerial = 2020; // reported as 1967
    auto& worn = open (1);
    EXPECT_EQ (tickedRows (worn.buildUnitMenu()), juce::StringArray (juce::String::fromUTF8 ("#1967 \xc2\xb7 VINTAGE WORN")));

    juce::PopupMenu menu = worn.buildUnitMenu();
    juce::PopupMenu::MenuItemIterator it (menu);
    // The loop leaves the iterator on the first row whose text starts with "#0001".
    while (it.next() && ! it.getItem().text.startsWith ("#0001"))
        ;
    ASSERT_TRUE (it.getItem().action != nullptr);
    // The row's action is called directly, without showing the menu; it must set unitSerial, mark
    // the unit as chosen, update the displayed serial and drop the cached era.
    it.getItem().action();
    EXPECT_EQ (plain ("unitSerial"), 1.0f);
    EXPECT_TRUE (processor.unitChosen.load());
    EXPECT_EQ (worn.getDisplayedSerial(), 1);
    EXPECT_EQ (worn.getCachedEra(), -1) << "the artwork with the new serial plate is looked up again";

    // A randomly drawn serial is not one of the menu's rows, so no row is ticked afterwards.
    worn.randomUnitSerial();
    const auto serial = (int) plain ("unitSerial");
    EXPECT_EQ (worn.getDisplayedSerial(), serial);
    EXPECT_TRUE (tickedRows (worn.buildUnitMenu()).isEmpty());

    // An action of a menu whose panel was rebuilt reaches nothing.
    auto stale = worn.buildUnitMenu();
    // open() destroys the panel the stale menu was built from; invoking that menu's row action
    // afterwards must leave unitSerial at the drawn value.
    open (1);
    juce::PopupMenu::MenuItemIterator first (stale);
    while (first.next() && ! first.getItem().text.startsWith ("#0733"))
        ;
    // Menu rows are TipRow custom components carrying each unit's description as a tooltip.
    auto* row = dynamic_cast<tarvo::ui::TipRow*> (first.getItem().customComponent.get());
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getTooltip(), Faceplate::unitDescription (733)) << "hovering a row shows its description";
    first.getItem().action();
    EXPECT_EQ ((int) plain ("unitSerial"), serial);
}

TEST_F (FaceplateTest, RandomUnitsAreNeverReservedSerials)
{
    // A fixed seed of 12345 makes the 40000 draws repeatable; each must lie in 2 to 9999, avoid
    // 412, 733, 2020 and 1967, and both range ends must occur.
    juce::Random random (12345);
    std::set<int> seen;
    for (int i = 0; i < 40000; ++i)
    {
        const auto serial = Faceplate::drawRandomUnitSerial (random);
        ASSERT_GE (serial, 2);
        ASSERT_LE (serial, 9999);
        ASSERT_TRUE (serial != 412 && serial != 733 && serial != 2020 && serial != 1967) << serial;
        seen.insert (serial);
    }
    EXPECT_TRUE (seen.count (2) && seen.count (9999)) << "both ends are drawn";

    // Serials with their own sound get a specific description; any other serial, such as 5230,
    // gets the generic text.
    EXPECT_EQ (Faceplate::unitDescription (1), juce::String::fromUTF8 ("#0001 \xc2\xb7 matched pair: left and right identical, no drift"));
    EXPECT_EQ (Faceplate::unitDescription (733),
               juce::String::fromUTF8 ("#0733 \xc2\xb7 warm left side: the left channel is a little darker and fuller"));
    EXPECT_EQ (Faceplate::unitDescription (5230), juce::String::fromUTF8 ("#5230 \xc2\xb7 a unit with its own small part differences"));
}

TEST_F (FaceplateTest, SerialPlateClickOpensTheMenuOnUnitOneOnly)
{
    // dismissAllActiveMenus returns whether a menu was open and closes it too, so each check also
    // leaves no menu open for the next click.
    const auto menuOpen = [] { return juce::PopupMenu::dismissAllActiveMenus(); };
    // This point lies on unit 1's serial plate; x = 40 at the same height lies beside it.
    const juce::Point<float> plate { 16.0f, 140.0f };

    open (2);
    window->click (plate);
    runPostedMessages();
    EXPECT_FALSE (menuOpen()) << "unit 2";

    open (1);
    window->click (plate, juce::ModifierKeys::rightButtonModifier);
    runPostedMessages();
    EXPECT_FALSE (menuOpen()) << "right click";

    window->click ({ 40.0f, 140.0f });
    runPostedMessages();
    EXPECT_FALSE (menuOpen()) << "beside the plate";

    window->click (plate);
    runPostedMessages();
    EXPECT_TRUE (menuOpen());
}

TEST_F (FaceplateTest, SignalLampFollowsTheOutputAndGoesDarkWhenSwitchedOff)
{
    auto& p = open (1);
    // The lamp rises by 12 % of the remaining gap each tick, so the first tick from 0 gives 0.12 x
    // 0.5 = 0.06, and 200 ticks bring it near 0.5.
    processor.rmsLevel = juce::Decibels::decibelsToGain (-21.0f); // target (-21 + 36) / 30 = 0.5
    p.timerCallback();
    EXPECT_NEAR (p.getLampLevel(), 0.06f, 1e-4f);
    EXPECT_TRUE (p.isLampOn());
    for (int i = 0; i < 200; ++i)
        p.timerCallback();
    EXPECT_NEAR (p.getLampLevel(), 0.5f, 0.04f);

    // The lamp switch off, then the host bypassing: the lamp falls by 12 % of the rest per tick
    // and stops moving once a step would be 0.004 or less.
    const auto settlesDark = [&p] {
        const auto start = p.getLampLevel();
        p.timerCallback();
        // Each tick down keeps 88 % of the level, e.g. 0.5 falls to 0.44.
        EXPECT_NEAR (p.getLampLevel(), start * 0.88f, 1e-4f);
        for (int i = 0; i < 200; ++i)
            p.timerCallback();
        EXPECT_FALSE (p.isLampOn());
        const auto settled = p.getLampLevel();
        // The settled level times 0.12 is at most 0.004, i.e. a level of about 0.033 or less, and
        // one more tick leaves it unchanged.
        EXPECT_LE (settled * 0.12f, 0.004f);
        p.timerCallback();
        EXPECT_EQ (p.getLampLevel(), settled);
    };
    click (p.getBypassKey());
    settlesDark();

    // The key is switched back on and the lamp allowed to climb past 0.4, so that the host's
    // bypass starts from a lit lamp.
    click (p.getBypassKey());
    for (int i = 0; i < 200; ++i)
        p.timerCallback();
    ASSERT_GT (p.getLampLevel(), 0.4f);
    processor.bypassActive = true;
    settlesDark();
    processor.bypassActive = false;
}

TEST_F (FaceplateTest, GuideAreasCoverTheControlsTheGuidePointsAt)
{
    auto& p = open (1);
    // Guide areas 1 and 2 are exactly the INPUT and OUTPUT knob bounds; area 3 is a block that
    // covers the timing knobs, the ALL key and ratio keys 0 and 3 without touching the meter.
    EXPECT_EQ (p.getGuideArea (1), p.getInputKnob().getBounds());
    EXPECT_EQ (p.getGuideArea (2), p.getOutputKnob().getBounds());
    const auto block = p.getGuideArea (3);
    for (juce::Component* c : { (juce::Component*) &p.getAttackKnob(), (juce::Component*) &p.getReleaseKnob(),
                                (juce::Component*) &p.getAllKey(), (juce::Component*) &p.getRatioKey (0),
                                (juce::Component*) &p.getRatioKey (3) })
        EXPECT_TRUE (block.contains (c->getBounds()));
    EXPECT_FALSE (block.intersects (p.getMeter().getBounds()));
}
