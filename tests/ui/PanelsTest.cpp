// The strip and the advanced drawer bound to a real processor, driven with real mouse events: every
// control changes its parameter as one gesture, dimmed controls do not react, hidden ones follow
// the stereo and dual-unit settings, LEARN starts and cancels the level set.
#include "editor/AdvancedDrawer.h"
#include "editor/Strip.h"
#include "processor/TarvoProcessor.h"
#include "tests/support/EventWait.h"
#include "tests/support/ProcessorHarness.h"
#include "tests/support/ui/UiTestSupport.h"
#include "ui/ValueBubble.h"

#include <gtest/gtest.h>

using namespace tarvo;
using test::ui::DesktopWindow;
using test::ui::pumpMessages;

namespace
{
// Reads the current plain value by converting the normalised one back; the id must exist.
float plain (TarvoProcessor& processor, const char* id)
{
    auto* p = processor.parameters.getParameter (id);
    return p->convertFrom0to1 (p->getValue());
}

void setPlain (TarvoProcessor& processor, const char* id, float value)
{
    auto* p = processor.parameters.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (value));
}

// Counts one parameter's gesture begins and ends.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters on destruction, so a counter on the stack counts
    // only the gestures made in its own scope.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // Each begin of a gesture and each end are counted separately, so an unbalanced gesture shows
    // as unequal counts.
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

// getBounds is relative to the parent panel. The panel fills the window from its origin, so the
// result can be used as a window point.
juce::Point<float> centreIn (const juce::Component& child)
{
    return child.getBounds().toFloat().getCentre();
}

// segmentBounds is in the selector's own coordinates, so the selector's position is added to bring
// it into the panel's.
juce::Point<float> segmentIn (const ui::SegmentedControl& selector, int i)
{
    return selector.getPosition().toFloat() + selector.segmentBounds (i).getCentre();
}

// Returns the first child tagged with the id that is also a SegmentedControl, or nullptr.
ui::SegmentedControl* selectorFor (editor::Panel& panel, const char* id)
{
    for (auto* child : panel.getChildren())
        if (child->getProperties()["paramId"].toString() == id)
            if (auto* s = dynamic_cast<ui::SegmentedControl*> (child))
                return s;
    return nullptr;
}

// The first pass prefers any child tagged with the id. The second falls back to a knob bound to
// that parameter, and takes it only if it is visible, so a hidden knob for the same id is never
// the one clicked.
juce::Component* controlFor (editor::Panel& panel, const char* id)
{
    for (auto* child : panel.getChildren())
        if (child->getProperties()["paramId"].toString() == id)
            return child;
    for (auto* child : panel.getChildren())
        if (auto* knob = dynamic_cast<ui::Knob*> (child))
            if (knob->getParameter().getParameterID() == id && knob->isVisible())
                return knob;
    return nullptr;
}

// Polls the condition and pumps messages between checks, so timers and posted updates can run.
void waitFor (const std::function<bool()>& condition)
{
    tarvo::test::waitFor (condition, [] { pumpMessages (50); });
}

// The processor's timer acts on what a change calls for (links, unit 2's seed), then stops: once it
// has, no tick of it races the next step, and the panel shows the outcome.
void settle (TarvoProcessor& processor)
{
    // The timer must finish first; the posted messages it left then update the panel.
    waitFor ([&] { return test::Access::timerAtRest (processor); });
    test::ui::runPostedMessages();
}

// Dual Unit leaving Off releases UNIT LINK on the processor's next timer tick: wait for it, so that
// the tick does not race a click on the key.
void waitForUnitLinkRelease (TarvoProcessor& processor)
{
    // A boolean parameter reads 0 or 1 as a plain value, so below 0.5 means released.
    waitFor ([&] { return plain (processor, "unitLink") < 0.5f; });
}

// Bundles the processor with the ValueBubble that every panel constructor takes.
struct Rig
{
    TarvoProcessor processor;
    ui::ValueBubble bubble;
};

enum class Act { click, segment, dragUp, dragDown };

struct ControlCase
{
    const char* id;
    Act act;
    int segment; // for Act::segment
};

// Acts on the control and expects exactly one gesture and a changed value.
void expectOneGestureChange (editor::Panel& panel, DesktopWindow& window, TarvoProcessor& processor,
                             const ControlCase& c)
{
    SCOPED_TRACE (c.id);
    auto* control = controlFor (panel, c.id);
    ASSERT_NE (control, nullptr);
    // Attached before acting, so the gesture's begin is counted.
    GestureCounter gestures (*processor.parameters.getParameter (c.id));
    const float before = plain (processor, c.id);
    if (c.act == Act::click)
        window.click (centreIn (*control));
    else if (c.act == Act::segment)
        window.click (segmentIn (*dynamic_cast<ui::SegmentedControl*> (control), c.segment));
    else
        window.drag (centreIn (*control),
                     centreIn (*control) + juce::Point<float> (0.0f, c.act == Act::dragUp ? -40.0f : 40.0f));
    // Lets the processor's timer react before the value and gesture counts are read.
    settle (processor);
    EXPECT_NE (plain (processor, c.id), before);
    // One begin and one end prove the whole click or drag is a single gesture, not one per mouse
    // move.
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}
} // namespace

TEST (Strip, EveryControlChangesItsParameterAsOneGesture)
{
    Rig rig;
    // UNIT LINK only reacts when dualUnit is on. Waiting for the timer's release first keeps that
    // tick from overwriting the key's later click.
    setPlain (rig.processor, "dualUnit", 1.0f); // UNIT LINK usable
    waitForUnitLinkRelease (rig.processor);
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    DesktopWindow window (strip);
    // The order matters. stereoEdit segment 2 splits the sides, which hides the mix knob and shows
    // sideMix's, so sideMix can be dragged here. The reset after the loop brings the mix knob
    // back.
    const ControlCase cases[] = { { "autoGain", Act::click, 0 }, { "colorOnly", Act::click, 0 },
                                  { "stereoEdit", Act::segment, 2 }, { "dualUnit", Act::segment, 2 },
                                  { "unitLink", Act::click, 0 },   { "sideMix", Act::dragDown, 0 } };
    for (const auto& c : cases)
        expectOneGestureChange (strip, window, rig.processor, c);
    setPlain (rig.processor, "stereoEdit", 0.0f);
    settle (rig.processor);
    expectOneGestureChange (strip, window, rig.processor, { "mix", Act::dragDown, 0 });
}

TEST (Strip, UnitLinkIsGreyAndDeadWithoutASecondUnit)
{
    Rig rig;
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    DesktopWindow window (strip);
    const float link = plain (rig.processor, "unitLink");
    // 0.4 alpha is the dimmed look; the next click must leave unitLink as it was.
    EXPECT_FLOAT_EQ (strip.unitLinkKey.getAlpha(), 0.4f);
    window.click (centreIn (strip.unitLinkKey));
    EXPECT_EQ (plain (rig.processor, "unitLink"), link);

    auto* dual = selectorFor (strip, "dualUnit");
    window.click (segmentIn (*dual, 1)); // SER
    // Once dualUnit leaves Off the key is fully opaque. The timer still releases unitLink, so the
    // test waits before clicking.
    EXPECT_FLOAT_EQ (strip.unitLinkKey.getAlpha(), 1.0f);
    waitForUnitLinkRelease (rig.processor);
    window.click (centreIn (strip.unitLinkKey));
    EXPECT_GT (plain (rig.processor, "unitLink"), 0.5f);
    EXPECT_EQ (strip.unitLinkKey.getProperties()["paramId"].toString(), "unitLink");
}

TEST (Strip, SideSelectorRelabelsSwapsMixAndMergesOnEquals)
{
    Rig rig;
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    DesktopWindow window (strip);

    // stereoMode 2 relabels the sides MID and SIDE and marks the mode label as mid/side; mode 0
    // goes back to LEFT and RIGHT.
    setPlain (rig.processor, "stereoMode", 2.0f);
    settle (rig.processor);
    EXPECT_EQ (strip.sideSelector->labels.joinIntoString (","), "MID,=,SIDE");
    EXPECT_TRUE (strip.modeLabel.midSide);
    setPlain (rig.processor, "stereoMode", 0.0f);
    settle (rig.processor);
    EXPECT_EQ (strip.sideSelector->labels.joinIntoString (","), "LEFT,=,RIGHT");

    // Editing one side alone swaps the plain mix knob for the side mix knob.
    window.click (segmentIn (*strip.sideSelector, 2)); // RIGHT
    settle (rig.processor);
    EXPECT_FALSE (strip.mixKnob->isVisible());
    EXPECT_TRUE (strip.sideMixKnob->isVisible());
    setPlain (rig.processor, "stereoSplit", 1.0f);
    // With the split on, "=" sets stereoEdit to 1, clears stereoSplit and brings the mix knob
    // back.
    window.click (segmentIn (*strip.sideSelector, 1)); // "=" merges the split keeping RIGHT
    settle (rig.processor);
    EXPECT_EQ (juce::roundToInt (plain (rig.processor, "stereoEdit")), 1);
    EXPECT_LT (plain (rig.processor, "stereoSplit"), 0.5f);
    EXPECT_TRUE (strip.mixKnob->isVisible());
}

TEST (Strip, MixMovesTheSideMixWhileBothSidesAreSplit)
{
    Rig rig;
    // mix starts at 50 and sideMix at 30, so any coupling between them shows as sideMix leaving
    // 30.
    setPlain (rig.processor, "mix", 50.0f);
    setPlain (rig.processor, "sideMix", 30.0f);
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    DesktopWindow window (strip);

    window.drag (centreIn (*strip.mixKnob), centreIn (*strip.mixKnob) + juce::Point<float> (0.0f, -20.0f));
    EXPECT_FLOAT_EQ (plain (rig.processor, "sideMix"), 30.0f) << "unsplit: the side mix stays";

    // With the split on, a mix drag adds the same amount to sideMix. The 0.6 tolerance covers
    // rounding of the two parameters, and sideMix still moves as a single gesture.
    setPlain (rig.processor, "stereoSplit", 1.0f);
    const float mix = plain (rig.processor, "mix");
    GestureCounter gestures (*rig.processor.parameters.getParameter ("sideMix"));
    window.drag (centreIn (*strip.mixKnob), centreIn (*strip.mixKnob) + juce::Point<float> (0.0f, -20.0f));
    const float moved = plain (rig.processor, "mix") - mix;
    EXPECT_GT (moved, 1.0f);
    EXPECT_NEAR (plain (rig.processor, "sideMix"), 30.0f + moved, 0.6f);
    EXPECT_EQ (gestures.begins, 1);
    EXPECT_EQ (gestures.ends, 1);
}

TEST (Strip, LearnStartsAndCancelsTheLevelSet)
{
    Rig rig;
    // INPUT is 5 before LEARN; the cancel below must restore exactly this value.
    setPlain (rig.processor, "input", 5.0f);
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    DesktopWindow window (strip);
    EXPECT_FALSE (strip.learnLamp->getToggleState());

    window.click (centreIn (*strip.learnLamp));
    EXPECT_TRUE (rig.processor.isAutoSetMeasuring());
    EXPECT_TRUE (strip.learnLamp->getToggleState());
    // Simulates the level set raising INPUT to 12, so the cancel must undo a change.
    setPlain (rig.processor, "input", 12.0f); // as the level set would
    window.click (centreIn (*strip.learnLamp));
    EXPECT_FALSE (rig.processor.isAutoSetMeasuring());
    EXPECT_FALSE (strip.learnLamp->getToggleState());
    EXPECT_NEAR (plain (rig.processor, "input"), 5.0f, 0.05f) << "cancel puts INPUT back";

    // A measurement that ends elsewhere turns the lamp off by itself.
    window.click (centreIn (*strip.learnLamp));
    rig.processor.cancelAutoSet();
    waitFor ([&] { return ! strip.learnLamp->getToggleState(); });
    EXPECT_FALSE (strip.learnLamp->getToggleState());
}

TEST (Strip, AnEditorOpenedDuringALevelSetShowsItAndCanCancelIt)
{
    Rig rig;
    // The measurement is already running when the strip is built, so the lamp must be lit from the
    // constructor.
    rig.processor.beginAutoSet();
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    DesktopWindow window (strip);
    EXPECT_TRUE (strip.learnLamp->getToggleState());
    window.click (centreIn (*strip.learnLamp));
    EXPECT_FALSE (rig.processor.isAutoSetMeasuring());
    EXPECT_FALSE (strip.learnLamp->getToggleState());
}

TEST (Strip, AdvancedKeyStoresAndReportsTheDrawerState)
{
    Rig rig;
    editor::Strip strip (rig.processor, rig.bubble);
    strip.setSize (900, 73);
    std::vector<bool> asked;
    // The callback records each request and passes it back through setAdvancedOpen; after that,
    // the processor's advancedOpen flag, the key state and the key's caption suffix follow.
    strip.onAdvancedToggled = [&] (bool open) {
        asked.push_back (open);
        strip.setAdvancedOpen (open);
    };
    DesktopWindow window (strip);
    window.click (centreIn (strip.advancedKey));
    EXPECT_TRUE (rig.processor.advancedOpen.load());
    EXPECT_TRUE (strip.advancedKey.getToggleState());
    EXPECT_EQ (strip.advancedKey.getButtonText(), juce::String::fromUTF8 ("ADVANCED \xe2\x96\xb4"));
    window.click (centreIn (strip.advancedKey));
    EXPECT_FALSE (rig.processor.advancedOpen.load());
    EXPECT_EQ (strip.advancedKey.getButtonText(), juce::String::fromUTF8 ("ADVANCED \xe2\x96\xbe"));
    EXPECT_EQ (asked, (std::vector<bool> { true, false }));
}

TEST (AdvancedDrawer, EveryControlChangesItsParameterAsOneGesture)
{
    Rig rig;
    // dualUnit 2 is parallel, which enables both the era2 selector and the unitBlend knob for the
    // cases below.
    setPlain (rig.processor, "dualUnit", 2.0f); // PAR: ERA 2 and UNIT BLEND usable
    settle (rig.processor);
    editor::AdvancedDrawer drawer (rig.processor, rig.bubble);
    drawer.setSize (900, 194);
    DesktopWindow window (drawer);
    // Each parameter is acted on once, in this order, on the same drawer; a case depends on the
    // state the earlier cases leave behind.
    const ControlCase cases[] = {
        { "scHpf", Act::dragUp, 0 },      { "scHpfSlope", Act::segment, 2 }, { "scTilt", Act::dragUp, 0 },
        { "scExt", Act::click, 0 },       { "scListen", Act::click, 0 },     { "delta", Act::click, 0 },
        { "dryGain", Act::dragUp, 0 },    { "fetDrive", Act::dragUp, 0 },    { "xfmrDrive", Act::dragUp, 0 },
        { "noise", Act::click, 0 },       { "headroom", Act::dragUp, 0 },    { "nukeBlend", Act::dragUp, 0 },
        { "punch", Act::dragUp, 0 },      { "catch", Act::dragUp, 0 },       { "os", Act::segment, 2 },
        { "osRender", Act::segment, 3 },  { "tracking", Act::click, 0 },     { "era2", Act::segment, 0 },
        { "unitBlend", Act::dragUp, 0 },  { "link", Act::dragDown, 0 } };
    for (const auto& c : cases)
        expectOneGestureChange (drawer, window, rig.processor, c);
}

TEST (AdvancedDrawer, SecondUnitControlsAreDimmedAndDeadWithTheirReasons)
{
    Rig rig;
    editor::AdvancedDrawer drawer (rig.processor, rig.bubble);
    drawer.setSize (900, 194);
    DesktopWindow window (drawer);
    struct Case { float dualUnit; bool era2, blend; };
    // dualUnit 0 disables both controls, 1 enables only era2, and 2 enables both. A disabled
    // control is drawn at 0.4 alpha, and a disabled era2 selector has a tooltip that starts by
    // giving the reason.
    for (const auto& c : { Case { 0, false, false }, Case { 1, true, false }, Case { 2, true, true } })
    {
        setPlain (rig.processor, "dualUnit", c.dualUnit);
        settle (rig.processor);
        SCOPED_TRACE (c.dualUnit);
        EXPECT_EQ (drawer.era2Selector->isEnabled(), c.era2);
        EXPECT_FLOAT_EQ (drawer.era2Selector->getAlpha(), c.era2 ? 1.0f : 0.4f);
        EXPECT_EQ (drawer.era2Selector->getTooltip().startsWith ("Era of unit 2."), ! c.era2);
        EXPECT_EQ (drawer.unitBlendKnob->isEnabled(), c.blend);
        EXPECT_FLOAT_EQ (drawer.unitBlendKnob->getAlpha(), c.blend ? 1.0f : 0.4f);
    }
    setPlain (rig.processor, "dualUnit", 0.0f);
    settle (rig.processor);
    const float era2 = plain (rig.processor, "era2");
    // A click on a disabled selector must leave era2 unchanged.
    window.click (segmentIn (*drawer.era2Selector, 0));
    EXPECT_EQ (plain (rig.processor, "era2"), era2);
}

TEST (AdvancedDrawer, LinkKnobShowsOnlyInLinkMode)
{
    Rig rig;
    editor::AdvancedDrawer drawer (rig.processor, rig.bubble);
    // The link knob is visible only in stereoMode 0; the drawer needs no size, as only visibility
    // is checked.
    for (const auto& [mode, shown] : { std::pair { 1.0f, false }, { 2.0f, false }, { 0.0f, true } })
    {
        setPlain (rig.processor, "stereoMode", mode);
        settle (rig.processor);
        EXPECT_EQ (drawer.linkKnob->isVisible(), shown) << mode;
    }
}

TEST (AdvancedDrawer, UnitPickerChoosesTheFilterKnobAndCopiesWhileBoth)
{
    Rig rig;
    // Settling lets the timer release UNIT LINK before it is cleared here; otherwise a later tick
    // could change it again.
    setPlain (rig.processor, "dualUnit", 1.0f);
    settle (rig.processor); // Dual Unit leaving Off releases UNIT LINK
    setPlain (rig.processor, "unitLink", 0.0f);
    editor::AdvancedDrawer drawer (rig.processor, rig.bubble);
    drawer.setSize (900, 194);
    DesktopWindow window (drawer);
    const auto picker = drawer.unitPicker.getPosition().toFloat();
    // The picker's local click points, moved into the drawer by adding the picker's position.
    const auto u1 = picker + juce::Point<float> (15, 12), u2 = picker + juce::Point<float> (42, 12);

    // With both units chosen, the unit-1 knob writes both filter parameters, so scHpf2 equals
    // scHpf.
    window.click (u2); // U1 + U2: one knob sets both filters
    ASSERT_TRUE (drawer.unitPicker.unit1 && drawer.unitPicker.unit2);
    window.drag (centreIn (*drawer.scHpfKnob), centreIn (*drawer.scHpfKnob) + juce::Point<float> (0.0f, -30.0f));
    EXPECT_GT (plain (rig.processor, "scHpf"), 0.0f);
    EXPECT_FLOAT_EQ (plain (rig.processor, "scHpf2"), plain (rig.processor, "scHpf"));

    // Clicking U1 leaves only U2. The unit-2 knob replaces the unit-1 one and must not move scHpf.
    window.click (u1); // U2 only: the unit-2 knob
    EXPECT_FALSE (drawer.scHpfKnob->isVisible());
    EXPECT_TRUE (drawer.scHpf2Knob->isVisible());
    const float first = plain (rig.processor, "scHpf");
    window.drag (centreIn (*drawer.scHpf2Knob), centreIn (*drawer.scHpf2Knob) + juce::Point<float> (0.0f, -20.0f));
    EXPECT_FLOAT_EQ (plain (rig.processor, "scHpf"), first) << "unit 1 stays";

    // Linking forces the picker to U1 alone and locks it, so the unit-1 knob shows again.
    setPlain (rig.processor, "unitLink", 1.0f); // linked: back to unit 1's knob, locked
    settle (rig.processor);
    EXPECT_TRUE (drawer.unitPicker.unit1 && ! drawer.unitPicker.unit2 && drawer.unitPicker.locked);
    EXPECT_TRUE (drawer.scHpfKnob->isVisible());
}

TEST (AdvancedDrawer, HeadroomFullyLeftIsAuto)
{
    Rig rig;
    setPlain (rig.processor, "headroomAuto", 0.0f);
    editor::AdvancedDrawer drawer (rig.processor, rig.bubble);
    drawer.setSize (900, 194);
    DesktopWindow window (drawer);
    auto* headroom = controlFor (drawer, "headroom");
    // A 400 px drag down runs past the knob's low end and turns headroomAuto on. Dragging back up
    // turns it off, and headroom must then read -6 within 0.1.
    window.drag (centreIn (*headroom), centreIn (*headroom) + juce::Point<float> (0.0f, 400.0f), 16);
    EXPECT_GT (plain (rig.processor, "headroomAuto"), 0.5f);
    window.drag (centreIn (*headroom), centreIn (*headroom) + juce::Point<float> (0.0f, -400.0f), 16);
    EXPECT_LT (plain (rig.processor, "headroomAuto"), 0.5f);
    EXPECT_NEAR (plain (rig.processor, "headroom"), -6.0f, 0.1f);
}
