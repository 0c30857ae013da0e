// The switches and selectors on a real desktop window, bound to the real processor's parameters:
// real mouse clicks and drags change the parameter, each change as one complete gesture, and the
// presses a control must ignore (right button, disabled) change nothing.
#include "tests/support/ui/UiTestSupport.h"

#include "processor/TarvoProcessor.h"
#include "ui/Buttons.h"
#include "ui/EraSelector.h"
#include "ui/SegmentedControl.h"

#include <gtest/gtest.h>

namespace
{
using tarvo::test::ui::DesktopWindow;
using Point = juce::Point<float>;
// Used as a click's buttons, so both the press and the release carry only the right button.
const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);

// Counts the gestures and value changes a parameter reports to its listeners.
class GestureLog : private juce::AudioProcessorParameter::Listener
{
public:
    // Listens to this one parameter only, for the log's lifetime.
    explicit GestureLog (juce::AudioProcessorParameter& p) : param (p) { param.addListener (this); }
    ~GestureLog() override { param.removeListener (this); }

    int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0;

    // Leaves open as it is, so a gesture still open across a reset keeps later changes counted as
    // inside it.
    void reset() { begins = ends = changes = changesOutsideGesture = 0; }
    // Every gesture closed, and every change made inside one.
    bool completeGestures (int count) const
    {
        // Needs exactly count begins and count ends, no change outside a gesture and nothing left
        // open. One change made before its begin fails the check even when the counts match.
        return begins == count && ends == count && changesOutsideGesture == 0 && open == 0;
    }

private:
    void parameterValueChanged (int, float) override
    {
        ++changes;
        changesOutsideGesture += open == 0 ? 1 : 0;
    }
    void parameterGestureChanged (int, bool starting) override
    {
        (starting ? begins : ends) += 1;
        open += starting ? 1 : -1;
    }

    juce::AudioProcessorParameter& param;
    int open = 0;
};

class ControlGestureTest : public testing::Test
{
protected:
    // Looks the parameter up by id in the processor's state; the dereference assumes the id
    // exists.
    juce::RangedAudioParameter& param (const char* id) { return *processor.parameters.getParameter (id); }
    // Maps the normalised value back to the parameter's own range, so choices and toggles compare
    // as plain numbers such as 0, 1 or 2.
    float plain (const char* id) { return param (id).convertFrom0to1 (param (id).getValue()); }

    // Each test gets a new processor, so every parameter starts from its default.
    TarvoProcessor processor;
};

TEST_F (ControlGestureTest, SegmentedControlClickChoosesTheSegmentUnderThePointer)
{
    auto& os = param ("os");
    tarvo::ui::SegmentedControl control (os, &processor.undoManager, { "1x", "2x", "4x" }, { 40.0f, 40.0f, 40.0f });
    EXPECT_EQ (control.getWidth(), 132);
    EXPECT_EQ (control.getHeight(), 25);
    EXPECT_EQ (control.getProperties()["paramId"].toString(), "os");
    EXPECT_EQ (control.segmentBounds (1), juce::Rectangle<float> (46.0f, 3.0f, 40.0f, 19.0f));
    EXPECT_EQ (control.getSelected(), 1); // the parameter's default

    std::vector<std::pair<int, int>> changes;
    // Called with the segment selected before and after each click.
    control.onChange = [&] (int from, int to) { changes.emplace_back (from, to); };
    DesktopWindow window (control);
    // Attached after the window is up, so only the clicks below are counted.
    GestureLog log (os);

    // A segment's hit area reaches 1.5 px into the gap after it; the last one takes the rest.
    const std::pair<float, int> clicks[] = { { 44.4f, 0 }, { 44.5f, 1 }, { 131.0f, 2 }, { 131.0f, 2 }, { 1.0f, 0 } };
    int expectedGestures = 0;
    int previous = 1;
    // Segment 1 starts at x 46. A click at 44.4 falls in segment 0's 1.5 px reach (up to 44.5) and
    // picks 0, while 44.5 picks 1. The second click at 131 hits the lit segment and still counts
    // as a gesture and a change report.
    for (const auto& [x, segment] : clicks)
    {
        window.click ({ x, 12.0f });
        ++expectedGestures;
        EXPECT_EQ (plain ("os"), (float) segment) << "click at x " << x;
        EXPECT_EQ (control.getSelected(), segment);
        EXPECT_TRUE (log.completeGestures (expectedGestures)) << "click at x " << x;
        ASSERT_EQ (changes.size(), (size_t) expectedGestures);
        EXPECT_EQ (changes.back(), std::make_pair (previous, segment)); // also (2, 2) for the lit one
        previous = segment;
    }
}

TEST_F (ControlGestureTest, SegmentedControlIgnoresRightClicksAndDisabledPresses)
{
    auto& os = param ("os");
    tarvo::ui::SegmentedControl control (os, &processor.undoManager, { "1x", "2x", "4x" }, { 40.0f, 40.0f, 40.0f });
    int calls = 0;
    control.onChange = [&] (int, int) { ++calls; };
    DesktopWindow window (control);
    GestureLog log (os);

    // Neither the right click nor the left click on the disabled control may start a gesture,
    // change the value or call onChange.
    window.click ({ 10.0f, 12.0f }, rightButton);
    control.setEnabled (false);
    window.click ({ 10.0f, 12.0f });
    EXPECT_EQ (plain ("os"), 1.0f);
    EXPECT_EQ (log.begins + log.changes, 0);
    EXPECT_EQ (calls, 0);

    control.setEnabled (true); // and it follows a change made elsewhere
    // Set outside any gesture, as a host or automation would. The control's selection still
    // follows it.
    os.setValueNotifyingHost (os.convertTo0to1 (2.0f));
    EXPECT_EQ (control.getSelected(), 2);
}

TEST_F (ControlGestureTest, EraSelectorClickStepsAndDragMovesThroughTheEras)
{
    auto& era = param ("era");
    tarvo::ui::EraSelector selector (era, &processor.undoManager);
    EXPECT_EQ (selector.getWidth(), 76);
    EXPECT_EQ (selector.getProperties()["paramId"].toString(), "era");
    std::vector<int> reported;
    selector.onChange = [&] (int e) { reported.push_back (e); };
    DesktopWindow window (selector);
    GestureLog log (era);
    ASSERT_EQ (selector.getEra(), 1);

    struct Case
    {
        const char* what;
        Point from, to;
        int eraAfter;
        int gestures;
    };
    // The cases run in order on one selector, each starting from the era the previous one left: 1,
    // 2, 3, 0, 1, 3, 1. A drag makes one gesture per era it passes, so 1 to 3 gives 2 gestures and
    // 3 down to 1 gives 2.
    const Case cases[] = {
        { "a press that moves 3 px is a click", { 38, 40 }, { 38, 37 }, 2, 1 },
        { "a click steps to the next era", { 38, 40 }, { 38, 40 }, 3, 1 },
        { "era 3 clicked goes to era 0", { 38, 40 }, { 38, 40 }, 0, 1 },
        { "12 px up moves one era; the release does nothing", { 38, 50 }, { 38, 38 }, 1, 1 },
        { "100 px up stops at era 3, one gesture per era", { 38, 70 }, { 38, -30 }, 3, 2 },
        { "dragging down lowers it", { 38, 10 }, { 38, 60 }, 1, 2 },
    };
    for (const auto& c : cases)
    {
        log.reset();
        reported.clear();
        // Presses the left button at from, moves there in 10 steps and releases at to.
        window.drag (c.from, c.to, 10);
        EXPECT_EQ (selector.getEra(), c.eraAfter) << c.what;
        EXPECT_EQ (plain ("era"), (float) c.eraAfter) << c.what;
        EXPECT_TRUE (log.completeGestures (c.gestures)) << c.what << ": " << log.begins << " gestures";
        ASSERT_FALSE (reported.empty()) << c.what;
        // The last report must be the era the drag or click ended on.
        EXPECT_EQ (reported.back(), c.eraAfter) << c.what;
    }
}

TEST_F (ControlGestureTest, EraSelectorIgnoresRightButtonAndDisabledPresses)
{
    auto& era = param ("era");
    tarvo::ui::EraSelector selector (era, &processor.undoManager);
    DesktopWindow window (selector);
    GestureLog log (era);

    // A right click, then a left click and a drag while disabled: the era stays at its default 1
    // and no gesture starts.
    window.click ({ 38, 38 }, rightButton);
    selector.setEnabled (false);
    window.click ({ 38, 38 });
    window.drag ({ 38, 60 }, { 38, 10 });
    EXPECT_EQ (selector.getEra(), 1);
    EXPECT_EQ (log.begins + log.changes, 0);

    int reported = -1; // a change made elsewhere still reaches the owner
    selector.onChange = [&] (int e) { reported = e; };
    era.setValueNotifyingHost (era.convertTo0to1 (3.0f));
    EXPECT_EQ (selector.getEra(), 3);
    EXPECT_EQ (reported, 3);
}

// Each parameter-bound button, as the editor binds it: a left click toggles the parameter as one
// gesture, a right click leaves it alone.
TEST_F (ControlGestureTest, BoundButtonsToggleTheirParameterOnLeftClicksOnly)
{
    tarvo::ui::LampButton lamp;
    lamp.setButtonText ("AUTO GAIN");
    lamp.setSize (92, 36);
    tarvo::ui::KeyButton key (false, false);
    key.setSize (54, 54);
    tarvo::ui::BatToggle bat;

    struct Bound
    {
        juce::Button& button;
        const char* id;
    };
    // Each bound button type is paired with the parameter id the editor binds it to.
    const Bound bound[] = { { lamp, "autoGain" }, { key, "ratio2" }, { bat, "noise" } };
    for (const auto& [button, id] : bound)
    {
        SCOPED_TRACE (id);
        // Set before the attachment is made, so a click flips the toggle state and the attachment
        // passes that flip to the parameter.
        button.setClickingTogglesState (true);
        // Scoped to this iteration, so each button is detached before the next one is bound.
        juce::ButtonParameterAttachment attachment (param (id), button, &processor.undoManager);
        const auto before = plain (id);
        // The attachment has set the button from the parameter, read as on above 0.5.
        EXPECT_EQ (button.getToggleState(), before > 0.5f);

        // Each button gets its own window, which closes at the end of the iteration.
        DesktopWindow window (button);
        GestureLog log (param (id));
        const auto middle = button.getLocalBounds().getCentre().toFloat();
        window.click (middle, rightButton);
        EXPECT_EQ (plain (id), before);
        EXPECT_EQ (log.begins + log.changes, 0);

        window.click (middle);
        // Assumes the parameter is plainly 0 or 1, so a toggle turns before into 1 - before.
        EXPECT_EQ (plain (id), 1.0f - before);
        EXPECT_TRUE (log.completeGestures (1));

        window.click (middle);
        EXPECT_EQ (plain (id), before);
        EXPECT_TRUE (log.completeGestures (2));
    }
}

TEST_F (ControlGestureTest, ToolButtonClicksOnEitherButton)
{
    tarvo::ui::ToolButton tool ("PRESETS", false);
    tool.setSize (70, 24);
    int clicks = 0;
    tool.onClick = [&] { ++clicks; };
    DesktopWindow window (tool);
    window.click ({ 35, 12 });
    // Unlike the bound buttons, the tool button counts a right click as a click too.
    window.click ({ 35, 12 }, rightButton);
    EXPECT_EQ (clicks, 2);
    EXPECT_EQ (tool.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST_F (ControlGestureTest, BatToggleStartsOnAndIsSizedForItsImage)
{
    tarvo::ui::BatToggle bat;
    EXPECT_TRUE (bat.getToggleState());
    // The constructor gives the toggle its 34 by 66 size at the origin, with no setSize call
    // needed.
    EXPECT_EQ (bat.getBounds(), juce::Rectangle<int> (0, 0, 34, 66));
    EXPECT_TRUE (bat.getClickingTogglesState());
}
} // namespace
