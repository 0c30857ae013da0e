// The knob played with real mouse events, bound to the processor's parameters and its undo manager.
#include "tests/ui/KnobRig.h"

namespace tarvo::test::ui
{
namespace
{
// The fixture is named Knob so the tests read "Knob, ..."; inside this namespace it hides
// tarvo::ui::Knob, which is why the follower below is spelt out in full.
class Knob : public KnobRig {};

// Input runs 0..48 dB linearly, so travel and value are easy to relate.
constexpr float inputSpan = 48.0f;
} // namespace

TEST_F (Knob, StoresItsParameterIdAndSizesItselfFromTheRadius)
{
    auto& k = bind ("input", 26.0f);
    EXPECT_EQ (k.getProperties()["paramId"].toString(), "input");
    EXPECT_EQ (k.getWidth(), 103); // 2 x (1.9 x 26 + 2) = 102.8
    EXPECT_EQ (k.getHeight(), 103);
    // The initial normalised position is the default of 28 dB over the 48 dB span, about 0.583.
    EXPECT_FLOAT_EQ (k.normalisedPosition(), 28.0f / inputSpan) << "the initial update reads the parameter";
    // The face is the radius-26 circle about the centre of the 103 px square, 51.5, so a 52 px
    // square starting at 25.5.
    EXPECT_EQ (k.faceBounds(), juce::Rectangle<float> (51.5f - 26.0f, 51.5f - 26.0f, 52.0f, 52.0f));
}

TEST_F (Knob, DragDistanceSetsTheValueAsOneUndoStep)
{
    bind ("input");
    struct Case
    {
        float dy;
        juce::ModifierKeys keys;
        float expected; // dB, from 0
    };
    const Case cases[] {
        { -50.0f, {}, 12.0f },                                        // a quarter of 200 px
        { -300.0f, {}, 48.0f },                                       // clamped at the top
        { -70.0f, juce::ModifierKeys::shiftModifier, 4.8f },          // fine: 700 px for the travel
    };
    for (const auto& c : cases)
    {
        // Each case starts from 0 and is undone at its end, so no case inherits the last one's
        // value; set also closes an undo step, so the drag's transaction is counted alone.
        set ("input", 0.0f);
        const auto before = undoSteps();
        dragBy (c.dy, c.keys);
        EXPECT_NEAR (plain ("input"), c.expected, 0.02f) << c.dy << " px, keys " << c.keys.getRawFlags();
        EXPECT_EQ (undoSteps(), before + 1) << "a drag is one gesture";
        processor.undoManager.undo();
        EXPECT_EQ (plain ("input"), 0.0f);
    }

    knob->bubble = nullptr;
    // Here Ctrl changes nothing: 70 px of the 200 px travel is 0.35, times 48 gives 16.8 dB.
    dragBy (-70.0f, ctrl);
    EXPECT_NEAR (plain ("input"), 16.8f, 0.02f) << "without a bubble Ctrl+click is an ordinary drag";
}

TEST_F (Knob, EveryWheelEventIsOneStepAndOneUndoStep)
{
    auto& k = bind ("input");
    set ("input", 0.0f);
    auto steps = undoSteps();

    // Each vertical wheel event moves 0.04 of the travel, 1.92 dB here, whatever its size or sign
    // magnitude.
    wheel (0.1f);
    EXPECT_NEAR (plain ("input"), 0.04f * inputSpan, 0.02f);
    wheel (5.0f); // size does not matter
    EXPECT_NEAR (plain ("input"), 0.08f * inputSpan, 0.02f);
    // Shift divides the step by 3.5 and the negative delta moves it down.
    wheel (-0.2f, shift);
    EXPECT_NEAR (plain ("input"), (0.08f - 0.04f / 3.5f) * inputSpan, 0.02f);
    EXPECT_EQ (undoSteps(), steps + 3);

    wheel (0.0f, {}, 1.0f);
    EXPECT_NEAR (plain ("input"), (0.08f - 0.04f / 3.5f) * inputSpan, 0.02f) << "horizontal movement is dropped";

    // Five steps put the positions at 0, 0.25, 0.5, 0.75 and 1, so one wheel event jumps a whole
    // quarter, 12 dB.
    k.steps = 5;
    set ("input", 0.0f);
    wheel (1.0f);
    EXPECT_NEAR (plain ("input"), 12.0f, 0.001f) << "a stepped knob moves a quarter of its travel";
    dragBy (-60.0f); // 0.25 + 0.3 snaps to 0.5
    EXPECT_NEAR (plain ("input"), 24.0f, 0.001f);

    // A disabled knob changes nothing and records no undo step.
    k.setEnabled (false);
    steps = undoSteps();
    wheel (1.0f);
    EXPECT_NEAR (plain ("input"), 24.0f, 0.001f) << "a disabled knob leaves the wheel to its parent";
    EXPECT_EQ (undoSteps(), steps);
}

TEST_F (Knob, DoubleClickResetsToTheDefaultAsOneGesture)
{
    auto& k = bind ("input");
    std::vector<std::tuple<float, float, bool>> changes;
    // The callback receives the old value, the new one and whether the gesture has ended.
    k.onChange = [&] (float o, float n, bool final) { changes.emplace_back (o, n, final); };

    set ("input", 10.0f);
    auto steps = undoSteps();
    window->doubleClick (knobCentre());
    EXPECT_FLOAT_EQ (plain ("input"), 28.0f);
    EXPECT_EQ (undoSteps(), steps + 1);
    ASSERT_FALSE (changes.empty());
    EXPECT_EQ (changes.back(), std::make_tuple (10.0f, 28.0f, true));

    steps = undoSteps();
    // Reset while already at 28 dB still reports the gesture but adds no undo step.
    window->doubleClick (knobCentre()); // already at the default: still reported
    EXPECT_EQ (changes.back(), std::make_tuple (28.0f, 28.0f, true));
    EXPECT_EQ (undoSteps(), steps) << "no change, nothing to undo";
}

TEST_F (Knob, RightClicksAndTheSquaresCornersAreNotPlayed)
{
    auto& k = bind ("input");
    set ("input", 10.0f);
    window->drag (knobCentre(), knobCentre().translated (0.0f, -50.0f), 8, {});
    ASSERT_NE (plain ("input"), 10.0f);

    set ("input", 10.0f);
    // The corner 4 px inside the 103 px square lies about 67 px from the centre, far beyond radius
    // 26 plus 2.
    const auto corner = k.getBounds().toFloat().getTopLeft().translated (4.0f, 4.0f);
    window->drag (corner, corner.translated (0.0f, -50.0f));
    EXPECT_EQ (plain ("input"), 10.0f) << "outside radius + 2 the click falls through";

    // Any drag start from a right click fails the test at once.
    k.onDragStart = [] { FAIL() << "a right click started a drag"; };
    window->click (knobCentre(), juce::ModifierKeys::rightButtonModifier);
    EXPECT_EQ (plain ("input"), 10.0f);
}

TEST_F (Knob, TooltipGetsTheTypeInHint)
{
    auto& k = bind ("input");
    // The hint is appended only to a tooltip that is not empty.
    EXPECT_EQ (k.getTooltip(), "") << "an empty tooltip stays empty";
    k.setTooltip ("Input level");
    EXPECT_EQ (k.getTooltip(), juce::String::fromUTF8 ("Input level \xc2\xb7 Ctrl+click to type a value"));
}

TEST_F (Knob, DetentZoneSwitchesTheBooleanAndShowsItsWord)
{
    auto& k = bind ("attack");
    auto& range = parameter ("attack").getNormalisableRange();
    // The detent takes the bottom seventh of the travel; the two range values given are attack's
    // values at normalised 0 and 1.
    k.setDetent (parameter ("colorOnly"), "OFF", 1.0f / 7.0f, range.convertFrom0to1 (0.0f),
                 range.convertFrom0to1 (1.0f), &processor.undoManager);
    ASSERT_EQ (plain ("colorOnly"), 0.0f);

    dragBy (300.0f); // to the bottom of the travel
    EXPECT_EQ (plain ("colorOnly"), 1.0f);
    // In the zone the pointer is parked at 0 rather than where the drag stopped.
    EXPECT_EQ (k.detentPosition(), 0.0f) << "the pointer rests at 0";
    EXPECT_EQ (bubble.getValueText(), "OFF");
    EXPECT_EQ (bubble.getNameText(), "Attack");

    // From 0 into the upper half of the zone: the switch goes off, attack holds its slowest value.
    dragBy (-0.75f / 7.0f * 200.0f);
    EXPECT_EQ (plain ("colorOnly"), 0.0f);
    EXPECT_NEAR (plain ("attack"), 800.0f, 0.5f);
    EXPECT_EQ (bubble.getValueText(), parameter ("attack").getCurrentValueAsText());

    // Half of the rest of the travel above the zone is half the attack range.
    const auto steps = undoSteps();
    // The drag starts at 1/7, not 0.75/7: about 85.7 px of 200 adds 3/7, ending at 4/7, halfway
    // through the 6/7 above the zone.
    dragBy (-(0.5f * 6.0f / 7.0f) * 200.0f); // a drag starts where the pointer is: the zone's end
    EXPECT_NEAR (range.convertTo0to1 (plain ("attack")), 0.5f, 0.002f);
    EXPECT_EQ (undoSteps(), steps + 1);

    set ("attack", 40.0f);
    set ("colorOnly", 1.0f);
    // The double-click resets both the knob's parameter and the detent's switch to their defaults.
    window->doubleClick (knobCentre());
    EXPECT_EQ (plain ("colorOnly"), 0.0f) << "the reset also puts the switch to its default";
    EXPECT_NEAR (plain ("attack"), 250.0f, 0.5f);

}

TEST_F (Knob, TheWheelStepsIntoAndOutOfTheDetent)
{
    auto& k = bind ("headroom");
    k.setDetent (parameter ("headroomAuto"), "AUTO", 0.12f, -24.0f, -6.0f, &processor.undoManager);
    set ("headroomAuto", 0.0f);
    // Headroom spans -24 to -6, 18 dB, above a 0.12 zone; -23 dB is 1/18 of the remaining 0.88.
    set ("headroom", -23.0f); // 0.12 + 0.88 x 1 / 18 = 0.169: one wheel step above the zone's end

    const auto steps = undoSteps();
    wheel (-1.0f);
    // 0.169 minus 0.04 is 0.129, and a further step to 0.089 falls inside the zone, so the knob
    // holds at 0.12 with the lowest value.
    wheel (-1.0f); // 0.129, then into the zone: held at its end, the lowest value
    EXPECT_EQ (plain ("headroomAuto"), 0.0f);
    EXPECT_NEAR (plain ("headroom"), -24.0f, 0.001f);
    EXPECT_NEAR (k.detentPosition(), 0.12f, 1.0e-4f);
    // A step taken while held at the zone's end switches the detent on.
    wheel (-1.0f);
    EXPECT_EQ (plain ("headroomAuto"), 1.0f);
    EXPECT_EQ (k.detentPosition(), 0.0f);
    EXPECT_EQ (bubble.getValueText(), "AUTO");
    wheel (-1.0f);
    EXPECT_EQ (plain ("headroomAuto"), 1.0f) << "0 is the end of the travel";

    // Leaving the zone switches it off first and keeps the lowest value; the next step reaches
    // 0.16.
    wheel (1.0f);
    EXPECT_EQ (plain ("headroomAuto"), 0.0f);
    EXPECT_NEAR (plain ("headroom"), -24.0f, 0.001f);
    wheel (1.0f);
    EXPECT_NEAR (k.detentPosition(), 0.16f, 2.0e-3f);
    // Six wheel events, of which the one at the end of the travel changed nothing.
    EXPECT_EQ (undoSteps(), steps + 5) << "one undo step per wheel event that changed something";
}

TEST_F (Knob, ShiftDragOnALinkedKnobMovesItsFollower)
{
    auto& input = bind ("input");
    tarvo::ui::Knob output (parameter ("output"), &processor.undoManager, 26.0f);
    // Linking is wired by hand: the leader brackets the follower's gesture and hands on its deltas
    // negated.
    input.onDragStart = [&] { output.beginLinkedGesture(); };
    input.onDragEnd = [&] { output.endLinkedGesture(); };
    input.onLinkedDelta = [&] (float delta) { output.nudge (-delta); };

    set ("input", 20.0f);
    set ("output", 0.0f);
    dragBy (-50.0f, shift);
    // 50 px of the 200 px travel is 12 dB: the input rises from 20 to 32 and the output falls by
    // 12.
    EXPECT_NEAR (plain ("input"), 32.0f, 0.02f);
    EXPECT_NEAR (plain ("output"), -12.0f, 0.02f);

    dragBy (-70.0f, shift.withFlags (juce::ModifierKeys::ctrlModifier)); // Ctrl is the fine key of a linked knob
    // 70 px at the fine rate of 700 px adds 4.8 dB to one and takes it from the other.
    EXPECT_NEAR (plain ("input"), 36.8f, 0.02f);
    EXPECT_NEAR (plain ("output"), -16.8f, 0.02f);

    dragBy (-50.0f);
    // 36.8 plus 12 clamps at 48.
    EXPECT_NEAR (plain ("input"), 48.0f, 0.02f);
    EXPECT_NEAR (plain ("output"), -16.8f, 0.02f) << "without Shift the follower stays";
}

TEST_F (Knob, PaintsTheCachedTextureAtEveryScale)
{
    auto& k = bind ("input");
    k.setLook ({ 200.0f, 180.0f }, -1, [] { return 2; });
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = renderComponent (k, scale);
        // c is the centre of the scaled image, where the round face is opaque; the square's corner
        // stays transparent.
        const auto c = juce::roundToInt (k.getWidth() * scale / 2.0f);
        EXPECT_EQ (image.getPixelAt (c, c).getAlpha(), 255) << "the face at scale " << scale;
        EXPECT_EQ (image.getPixelAt (1, 1).getAlpha(), 0) << "the corner at scale " << scale;
    }
}
} // namespace tarvo::test::ui
